/*
 * Wraps a ModuleConfigView in a layout that fills the slot below an 8-pixel top margin, and
 * forwards queries about pages to it.
 */
#include "components/dialplan/ModuleFormSlot.h"

#include "components/dialplan/ModuleConfigView.h"
#include "controllers/selection/site/DialplansSelectionController.h"

#include <QVBoxLayout>

namespace halix::ui {

ModuleFormSlot::ModuleFormSlot(state::Container& container, DialplanSelectionRef& ref, QWidget* parent)
    : QWidget(parent),
      m_view(new ModuleConfigView(container, ref, container.get(dialplansSelectionControllerProvider), QString(), this))
{
    setObjectName(QStringLiteral("moduleForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_view);
}

void ModuleFormSlot::show(const ModulePtr& module, int page)
{
    // The order matters: the name selects the module, the rebuild makes its form, and only then is
    // the page applied to that new form. Without a module the name is empty and the page -1.
    m_view->setModuleName(module ? module->name : QString());
    m_view->rebuildNow();
    m_view->setCurrentPage(module ? page : -1);
}

const ModuleConfig& ModuleFormSlot::config() const
{
    return m_view->config();
}

int ModuleFormSlot::pageCount() const
{
    return m_view->pageCount();
}

QString ModuleFormSlot::pageTitle(int index) const
{
    return m_view->pageTitle(index);
}

int ModuleFormSlot::shownPage() const
{
    return m_view->currentPage();
}

} // namespace halix::ui
