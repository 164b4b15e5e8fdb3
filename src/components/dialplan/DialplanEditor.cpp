#include "components/dialplan/DialplanEditor.h"

#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/velmira/VelmiraContainer.h"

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
    // The hint overlay keeps clear of the start tile wherever the view puts it.
    m_helper->setKeepClear([this]() -> std::optional<QRect> {
        const auto tile = m_canvas->startTileInView();
        if (!tile)
            return std::nullopt;
        return QRectF(m_canvas->mapTo(this, tile->topLeft()), tile->size()).toAlignedRect();
    });
    connect(m_canvas, &DialplanCanvas::viewChanged, m_helper, [this] {
        if (m_helper->isVisible())
            m_helper->place();
    });
    connect(m_canvas, &DialplanCanvas::deleteRequested, this,
            [this](ModulePtr module) { DialplanEditorDialogs::moduleDeleteConfirmation(m_container, module, this); });
    connect(m_drawer, &ModulesDrawer::dragToggled, this,
            [this](bool dragging, ModulePtr module) { m_canvas->setToggleDraggingModule(dragging, module); });
    connect(m_details, &DialplanEditorDetailsContainer::deleteRequested, this,
            [this](ModulePtr module) { DialplanEditorDialogs::moduleDeleteConfirmation(m_container, module, this); });
    setAssistant(new VelmiraContainer(container, this));
}

DialplanEditor::~DialplanEditor()
{
    // The children go in order of creation: the overlay must not look for the start tile of a
    // canvas already gone.
    m_helper->setKeepClear({});
}

void DialplanEditor::setAssistant(QWidget* assistant)
{
    delete m_assistant;
    m_assistant = assistant;
    if (m_assistant) {
        m_assistant->setParent(this);
        m_assistant->show();
    }
    placeOverlays();
}

void DialplanEditor::placeOverlays()
{
    m_drawer->setGeometry(width() - m_drawer->width() - 16, 16, m_drawer->width(), std::max(0, height() - 32));
    m_details->move(16, 16);
    if (m_assistant) {
        m_assistant->adjustSize();
        m_assistant->move(m_drawer->x() - m_assistant->width(), 0);
        m_assistant->raise();
    }
    m_drawer->raise();
    m_details->raise();
    m_helper->raise();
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
    m_firstBuild = false;
    const auto dialplan = m_container.get(dialplansSelectionControllerProvider).selectedDialplan();
    if (!dialplan)
        return;
    const double screenWidth = screen() ? screen()->geometry().width() : width();
    m_canvas->setViewTransform(DialplanCanvas::initialTransform(dialplan->modules, screenWidth));
}

} // namespace halix::ui
