#include "components/dialplan/DialplanEditor.h"

#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/DialplanEditorHelperUI.h"

#include <QResizeEvent>
#include <QScreen>

namespace halix::ui {

DialplanEditor::DialplanEditor(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_canvas(new DialplanCanvas(container, this)),
      m_helper(new DialplanEditorHelperUI(container, this))
{
    connect(m_helper, &DialplanEditorHelperUI::cancelled, this, [this] {
        auto& editor = m_container.get(dialplanEditorControllerProvider);
        editor.apply(DialplanEditorReducer::cancelSelection(editor.get()),
                     m_container.get(dialplansSelectionControllerProvider));
    });
    connect(m_helper, &DialplanEditorHelperUI::dragToggled, this,
            [this](bool dragging, ModulePtr module) { m_canvas->setToggleDraggingModule(dragging, module); });
    connect(m_canvas, &DialplanCanvas::deleteRequested, this, [this](ModulePtr module) {
        DialplanEditorDialogs::moduleDeleteConfirmation(m_container, module, this)->open();
    });
}

void DialplanEditor::resizeEvent(QResizeEvent* event)
{
    m_canvas->setGeometry(rect());
    m_helper->resize(m_helper->sizeHint());
    m_helper->move((width() - m_helper->width()) / 2, 8);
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
