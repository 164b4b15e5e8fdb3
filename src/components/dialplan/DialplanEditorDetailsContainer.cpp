/*
 * Shows whichever detail state the editor controller currently holds, as a module view, a path
 * view or an empty tinted panel. Changes in the editor, the selection or the refresh controller
 * all lead to refresh(), which derives the panel's kind, child views and buttons anew from the
 * current state. The buttons work the other way: they change the controllers or emit a signal, and
 * the panel follows from the resulting state.
 */
#include "components/dialplan/DialplanEditorDetailsContainer.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/OrvoDialog.h"
#include "components/dialplan/ModuleFavIcon.h"
#include "components/dialplan/ModuleView.h"
#include "components/dialplan/PathLinkView.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "models/dialplan/DialplanModuleUtils.h"

#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

namespace {
using R = DialplanEditorReducer;
using L = DialplanEditorStateList;
} // namespace

DialplanEditorDetailsContainer::DialplanEditorDetailsContainer(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_editor(container.get(dialplanEditorControllerProvider)),
      m_selection(container.get(dialplansSelectionControllerProvider)),
      m_refresh(container.get(dialplanRefreshControllerProvider))
{
    setObjectName(QStringLiteral("detailsPanel"));
    // Runs before the buttons exist although resizeEvent() uses them; this holds because Qt delays
    // the resize event of a hidden widget until it is shown.
    setFixedSize(kDetailsPanelWidth, kDetailsPanelHeight);

    m_trash = new ActionWidget(SVGIcon::trash, QColor::fromRgba(kColorCanvas), {}, this, 24, 4);
    m_trash->setObjectName(QStringLiteral("trashButton"));
    m_close = new CloseButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_star = new ModuleFavIcon(this);

    connect(m_trash, &ActionWidget::tapped, this, [this] {
        const auto detail = m_editor.getState<ModuleDetailDES>();
        if (!detail)
            return;
        // Only the name is taken from the open state; the module itself is looked up in the
        // current dialplan, and nothing is emitted if it is gone.
        if (const ModulePtr module = DialplanModuleUtils::findExistingModule(m_selection, detail->module->name))
            Q_EMIT deleteRequested(module);
    });
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_kind == Kind::Module)
            m_editor.apply(R::closeModulePanel(m_editor.get()), m_selection);
        else if (m_kind == Kind::Path)
            m_editor.apply(R::closePathPanel(m_editor.get()), m_selection);
    });
    connect(m_star, &QAbstractButton::clicked, this, [this] {
        const auto detail = m_editor.getState<ModuleDetailDES>();
        if (!detail)
            return;
        m_selection.toggleFav(detail->module->name);
        m_refresh.toggle();
        refresh();
    });

    m_subscriptions.push_back(m_editor.listen([this] { refresh(); }));
    m_subscriptions.push_back(m_selection.listen([this] { refresh(); }));
    m_subscriptions.push_back(m_refresh.listen([this] { refresh(); }));
    // Sets up the panel for the state that is already there, without waiting for a first
    // notification.
    refresh();
}

// The alpha tells the kinds apart: 0.1 when empty, 0.4 for a hover panel and 0.6 for one that was
// opened to stay.
QColor DialplanEditorDetailsContainer::tint() const
{
    if (m_kind == Kind::Empty) {
        QColor c = QColor::fromRgba(kDetailsEmptyTint);
        c.setAlphaF(0.1f);
        return c;
    }
    QColor c = QColor::fromRgba(kDetailsPanelTint);
    c.setAlphaF(m_hover ? 0.4f : 0.6f);
    return c;
}

void DialplanEditorDetailsContainer::refresh()
{
    const DialplanEditorStates& states = m_editor.get();
    const auto moduleState = L::getState<ModuleDetailDES>(states);
    // A module state takes precedence over a path state. If its module no longer exists, pathState
    // is still null, so the panel turns empty instead of falling back to a path.
    const auto pathState = moduleState ? nullptr : L::getState<PathDetailDES>(states);
    ModulePtr module;
    if (moduleState)
        module = DialplanModuleUtils::findExistingModule(m_selection, moduleState->module->name);

    if (moduleState && module) {
        m_kind = Kind::Module;
        m_hover = moduleState->isHover;
        dropPathView();
        // The module view is created once and then kept: other kinds only hide it, and the next
        // module reuses it under a new name.
        if (!m_moduleView) {
            m_moduleView = new ModuleView(m_container, m_selection, module->name, false, std::nullopt, this);
            m_moduleView->move((width() - ModuleView::kWidth) / 2, 0);
            m_moduleView->show();
        } else {
            m_moduleView->setModuleName(module->name);
            m_moduleView->show();
        }
        m_star->setShared(module->shared);
    } else if (pathState) {
        m_kind = Kind::Path;
        m_hover = pathState->isHover;
        if (m_moduleView)
            m_moduleView->hide();
        // Compares state pointers, not contents. A notification that leaves the same state object
        // in place keeps the existing view, while a new object rebuilds it, even with equal
        // contents.
        if (m_pathState != pathState) {
            dropPathView();
            ModulePtr from;
            ModulePtr to;
            if (pathState->link) {
                from = DialplanModuleUtils::findModule(m_selection, pathState->link->moduleName);
                // A link without a next module leaves `to` null, and a cell without a link leaves
                // both ends null.
                if (pathState->link->nextModuleName)
                    to = DialplanModuleUtils::findModule(m_selection, *pathState->link->nextModuleName);
            }
            m_pathView = new PathLinkView(m_container, pathState->paths, pathState->link, from, to,
                                          pathState->isPathHover, this);
            m_pathView->setGeometry(rect().adjusted(16, 16, -16, -16));
            m_pathView->show();
            // Must follow dropPathView(), which clears this pointer.
            m_pathState = pathState;
        }
    } else {
        m_kind = Kind::Empty;
        m_hover = false;
        if (m_moduleView)
            m_moduleView->hide();
        dropPathView();
    }
    const bool controls = m_kind != Kind::Empty && !m_hover;
    m_trash->setVisible(controls && m_kind == Kind::Module);
    m_star->setVisible(controls && m_kind == Kind::Module);
    m_close->setVisible(controls);
    // Needed on each refresh because a newly created child view is stacked above the older buttons
    // and would cover them until they are raised again.
    placeControls();
    update();
}

void DialplanEditorDetailsContainer::dropPathView()
{
    discardWidget(m_pathView); // may be the view whose tap led here
    m_pathView = nullptr;
    // Cleared together with the view; otherwise reopening the same state object would compare
    // equal in refresh() and no view would be built.
    m_pathState = nullptr;
}

void DialplanEditorDetailsContainer::placeControls()
{
    m_trash->move(4, 4);
    m_close->move(width() - m_close->width() - 4, 4);
    m_star->move(width() - m_star->width() - 16, height() - m_star->height() - 16);
    m_trash->raise();
    m_close->raise();
    m_star->raise();
}

void DialplanEditorDetailsContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void DialplanEditorDetailsContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded shape is filled, so what lies behind the panel shows through at its
    // corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, tint());
}

// Defined here because the conversion to the base class needs the full ActionWidget type, which
// the header only declares.
QAbstractButton* DialplanEditorDetailsContainer::trashButton() const
{
    return m_trash;
}

} // namespace halix::ui
