#pragma once

// The editor of the selected dialplan: the canvas filling the window, the hint overlay at the
// top centre, the details panel at the top left, and the assistant panel beside the modules
// drawer at the top right.

#include "state/Container.h"

#include <QWidget>

namespace halix::ui {

class DialplanCanvas;
class DialplanEditorDetailsContainer;
class DialplanEditorHelperUI;
class ModulesDrawer;

class DialplanEditor : public QWidget
{
    Q_OBJECT

public:
    explicit DialplanEditor(state::Container& container, QWidget* parent = nullptr);
    ~DialplanEditor() override;

    DialplanCanvas* canvas() const { return m_canvas; }
    DialplanEditorHelperUI* helper() const { return m_helper; }
    ModulesDrawer* drawer() const { return m_drawer; }
    DialplanEditorDetailsContainer* details() const { return m_details; }
    // The assistant's place, to the left of the drawer.
    QWidget* assistant() const { return m_assistant; }
    void setAssistant(QWidget* assistant);
    // The view the editor opens with on a screen `screenWidth` wide.
    QTransform firstView(double screenWidth) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Space kept between the hint overlay and the tiles below it.
    static constexpr int kHintClearance = 16;

    static constexpr int kHintGap = 8;

    void placeOverlays();
    // While the hint overlay shows, the closed assistant keeps only its avatar, and stands
    // below the overlay's parts that reach it.
    void placeAssistantBesideHint();

    state::Container& m_container;
    DialplanCanvas* m_canvas;
    DialplanEditorHelperUI* m_helper;
    ModulesDrawer* m_drawer;
    DialplanEditorDetailsContainer* m_details;
    QWidget* m_assistant = nullptr;
    bool m_firstBuild = true;
};

} // namespace halix::ui
