/*
 * Stacks the overlay panels over a canvas that fills the widget and wires them together. Drags
 * started in the hint overlay or the drawer are handed to the canvas, while delete requests from
 * the canvas or the details panel open a confirmation dialog. A resize places the canvas, then the
 * hint, then the other overlays, because the assistant's height depends on where the hint stands.
 * The first show also sets the opening view if a dialplan is selected.
 */
#include "components/dialplan/DialplanEditor.h"

#include "components/DiscardWidget.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/velmira/VelmiraContainer.h"
#include "constants/DialplanEditorTheme.h"

#include <QResizeEvent>

#include <QScreen>
#include <algorithm>

namespace halix::ui {

DialplanEditor::DialplanEditor(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_canvas(new DialplanCanvas(container, this)),
      m_helper(new DialplanEditorHelperUI(container, this)),
      m_drawer(new ModulesDrawer(container, this)),
      m_details(new DialplanEditorDetailsContainer(container, this))
{
    connect(m_helper, &DialplanEditorHelperUI::cancelled, this, [this] {
        auto& editor = m_container.get(dialplanEditorControllerProvider);
        editor.apply(DialplanEditorReducer::cancelSelection(editor.get()),
                     m_container.get(dialplansSelectionControllerProvider));
    });
    connect(m_helper, &DialplanEditorHelperUI::dragToggled, this,
            [this](bool dragging, ModulePtr module) { m_canvas->setToggleDraggingModule(dragging, module); });
    connect(m_canvas, &DialplanCanvas::deleteRequested, this,
            [this](ModulePtr module) { DialplanEditorDialogs::moduleDeleteConfirmation(m_container, module, this); });
    connect(m_drawer, &ModulesDrawer::dragToggled, this,
            [this](bool dragging, ModulePtr module) { m_canvas->setToggleDraggingModule(dragging, module); });
    connect(m_details, &DialplanEditorDetailsContainer::deleteRequested, this,
            [this](ModulePtr module) { DialplanEditorDialogs::moduleDeleteConfirmation(m_container, module, this); });
    connect(m_helper, &DialplanEditorHelperUI::shownRegionChanged, this, &DialplanEditor::placeAssistantBesideHint);
    // Comes last because setAssistant() places all the overlays, so the drawer, the details panel
    // and the hint must exist by then.
    setAssistant(new VelmiraContainer(container, this));
}

DialplanEditor::~DialplanEditor()
{
    // The children go after this body: their last changes must not reach it.
    disconnect(m_helper, nullptr, this, nullptr);
    if (m_assistant)
        disconnect(m_assistant, nullptr, this, nullptr);
}

void DialplanEditor::setAssistant(QWidget* assistant)
{
    if (m_assistant) {
        // Cut off before it is discarded, so that a late signal from the old assistant cannot
        // start another placement.
        disconnect(m_assistant, nullptr, this, nullptr);
        discardWidget(m_assistant);
    }
    m_assistant = assistant;
    if (m_assistant) {
        m_assistant->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        m_assistant->show();
        if (auto* velmira = qobject_cast<VelmiraContainer*>(m_assistant))
            connect(velmira, &VelmiraContainer::shownRegionChanged, this, &DialplanEditor::placeAssistantBesideHint);
    }
    placeOverlays();
}

void DialplanEditor::placeOverlays()
{
    m_drawer->setGeometry(width() - m_drawer->width() - 16, 16, m_drawer->width(), std::max(0, height() - 32));
    m_details->move(16, 16);
    if (m_assistant) {
        // Where the details panel and the assistant would meet, the assistant narrows to the
        // room between the panel and the drawer.
        if (auto* velmira = qobject_cast<VelmiraContainer*>(m_assistant))
            velmira->setAvailableWidth(m_drawer->x() - m_details->geometry().right() - 1);
        // The order matters: the width limit shapes the adjusted size, and the x position needs
        // the final width for the assistant's right edge to meet the drawer.
        m_assistant->adjustSize();
        m_assistant->move(m_drawer->x() - m_assistant->width(), 0);
        m_assistant->raise();
    }
    // The last widget raised lies on top, so the hint ends up above the other overlays; the canvas
    // is not raised and stays beneath them.
    m_drawer->raise();
    m_details->raise();
    m_helper->raise();
    placeAssistantBesideHint();
}

void DialplanEditor::placeAssistantBesideHint()
{
    auto* velmira = qobject_cast<VelmiraContainer*>(m_assistant);
    if (!velmira)
        return;
    const bool hint = !m_helper->isHidden();
    velmira->setGivingWay(hint);
    const QRect shown = velmira->shownRegion().boundingRect();
    int top = 0;
    if (hint && !shown.isEmpty()) {
        // Both regions are in their own widget's coordinates, so the hint's is moved into the
        // editor's. Only parts that share columns with the assistant count. For a part whose
        // bottom is 99 and a shown region starting at y 20 inside the assistant, top is 99 + 1 + 8
        // - 20 = 88, which puts the visible part at 108, 8 px below the hint.
        const QRegion overlay = m_helper->shownRegion().translated(m_helper->pos());
        for (const QRect& part : overlay)
            if (part.left() <= velmira->x() + shown.right() && part.right() >= velmira->x() + shown.left())
                top = std::max(top, part.bottom() + 1 + kHintGap - shown.top());
    }
    if (velmira->y() != top)
        velmira->move(velmira->x(), top);
}

void DialplanEditor::resizeEvent(QResizeEvent* event)
{
    m_canvas->setGeometry(rect());
    m_helper->place();
    placeOverlays();
    QWidget::resizeEvent(event);
}

void DialplanEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_firstBuild)
        return;
    // Cleared before the selection is checked, so a first show without a dialplan also uses up the
    // opening view.
    m_firstBuild = false;
    if (!m_container.get(dialplansSelectionControllerProvider).selectedDialplan())
        return;
    m_canvas->setViewTransform(firstView(screen() ? screen()->geometry().width() : width()));
}

QTransform DialplanEditor::firstView(double screenWidth) const
{
    const auto dialplan = m_container.get(dialplansSelectionControllerProvider).selectedDialplan();
    if (!dialplan)
        return {};
    // The top rows are left to the hint overlay: the start tile and the tiles under it stand
    // below the overlay's tallest form, so that the overlay never needs to move the drawing.
    double topRow = 0;
    bool any = false;
    for (const ModulePtr& module : dialplan->modules) {
        topRow = any ? std::min(topRow, module->yPos) : module->yPos;
        any = true;
    }
    // With 64 px cells, a tallest hint of 120 px and modules starting at row 1, the shift is 120 +
    // 16 - 64 = 72 px. From row 3 on the result would be negative and is held at 0. Without
    // modules topRow stays 0 and the full 136 px apply.
    const double below = std::max(0.0, m_helper->tallestHeight() + kHintClearance - topRow * kDialplanCellSize);
    // The translation is the right-hand factor, so it applies after the initial view's own
    // transform and is measured in window pixels.
    return DialplanCanvas::initialTransform(dialplan->modules, screenWidth) * QTransform::fromTranslate(0, below);
}

} // namespace halix::ui
