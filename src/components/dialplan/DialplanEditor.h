#pragma once

// The editor of the selected dialplan: the canvas filling the window and the hint overlay at
// the top centre. The places of the drawer, the details panel and the assistant stay empty.

#include "state/Container.h"

#include <QWidget>

namespace halix::ui {

class DialplanCanvas;
class DialplanEditorHelperUI;

class DialplanEditor : public QWidget
{
    Q_OBJECT

public:
    explicit DialplanEditor(state::Container& container, QWidget* parent = nullptr);

    DialplanCanvas* canvas() const { return m_canvas; }
    DialplanEditorHelperUI* helper() const { return m_helper; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    state::Container& m_container;
    DialplanCanvas* m_canvas;
    DialplanEditorHelperUI* m_helper;
    bool m_firstBuild = true;
};

} // namespace halix::ui
