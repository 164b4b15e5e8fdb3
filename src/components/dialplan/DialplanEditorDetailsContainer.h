#pragma once

#include "state/Container.h"
#include "utils/dialplan/editor/DialplanEditorState.h"

#include <QWidget>

class QAbstractButton;

namespace halix {
class DialplanEditorController;
class DialplansSelectionController;
class DialplanRefreshController;
} // namespace halix

namespace halix::ui {

class ActionWidget;
class ModuleFavIcon;
class ModuleView;
class PathLinkView;

// The details panel at the top left of the editor: the module view of the open module
// details, the path and link view of the open cell, or an empty translucent panel. A panel
// opened by a click also has its trash, close and star controls.
class DialplanEditorDetailsContainer : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Empty, Module, Path };

    explicit DialplanEditorDetailsContainer(state::Container& container, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isHoverPanel() const { return m_hover; }
    ModuleView* moduleView() const { return m_moduleView; }
    PathLinkView* pathView() const { return m_pathView; }
    QAbstractButton* trashButton() const;
    QAbstractButton* closeButton() const { return m_close; }
    ModuleFavIcon* star() const { return m_star; }
    // The background tint as painted.
    QColor tint() const;

Q_SIGNALS:
    void deleteRequested(std::shared_ptr<const halix::DialplanModule> module);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeControls();
    void dropPathView();

    state::Container& m_container;
    DialplanEditorController& m_editor;
    DialplansSelectionController& m_selection;
    DialplanRefreshController& m_refresh;
    std::vector<state::Subscription> m_subscriptions;
    Kind m_kind = Kind::Empty;
    bool m_hover = false;
    ModuleView* m_moduleView = nullptr;
    PathLinkView* m_pathView = nullptr;
    DialplanEditorStatePtr m_pathState;
    ActionWidget* m_trash;
    QAbstractButton* m_close;
    ModuleFavIcon* m_star;
};

} // namespace halix::ui
