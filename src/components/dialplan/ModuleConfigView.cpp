/*
 * Shows one module of the dialplan as a form of pages and writes what the user changes back
 * through the selection reference. A rebuild finds the module by name, asks it for its form and
 * lets showPage() match the widgets to the current page. An edit takes the opposite way: a widget
 * calls report(), which makes a changed module, hands it to the reference and schedules the next
 * rebuild through the coalescer. Field edits may still be waiting to be reported, so they are
 * flushed before the module or page they belong to is replaced.
 */
#include "components/dialplan/ModuleConfigView.h"

#include "components/OrvoForm.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/dialplan/ModuleControlWidget.h"
#include "components/dialplan/WidgetModuleFormDialogs.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/OptionsController.h"
#include "controllers/music/MusicController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "controllers/site/internal_codes/FlipFlopController.h"
#include "i18n/Translation.h"
#include "models/dialplan/form/ModuleFormChange.h"
#include "state/Clock.h"
#include "utils/Tasks.h"
#include "utils/dialplan/ModuleFormActionRunner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace halix::ui {

ModuleConfigView::ModuleConfigView(state::Container& container, DialplanSelectionRef& ref, state::HolderBase& refHolder,
                                   QString moduleName, QWidget* parent)
    : QWidget(parent), m_root(container), m_ref(ref), m_moduleName(std::move(moduleName)), m_coalescer([this] {
          rebuild();
      })
{
    m_runner = std::make_unique<ModuleFormActionRunner>(m_root, m_ref, std::make_shared<WidgetModuleFormDialogs>(this),
                                                        [this] {
                                                            m_root.get(dialplanRefreshControllerProvider).toggle();
                                                            if (!m_closing)
                                                                m_coalescer.schedule();
                                                        });
    m_scroller = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly, this);
    m_form = new OrvoForm;
    m_scroller->setWidget(m_form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroller);

    auto schedule = [this] { m_coalescer.schedule(); };
    m_subscriptions.push_back(refHolder.listen(schedule));
    m_subscriptions.push_back(container.get(accountConfigControllerProvider).listen(schedule));
    m_subscriptions.push_back(container.get(adminConfigControllerProvider).listen(schedule));
    m_subscriptions.push_back(container.get(optionsControllerProvider).listen(schedule));
    m_subscriptions.push_back(container.get(musicControllerProvider).listen(schedule));
    m_subscriptions.push_back(container.get(dialplanRefreshControllerProvider).listen(schedule));
    m_subscriptions.push_back(container.get(flipFlopControllerProvider).listen(schedule));
    // -1 stands for no page chosen yet: rebuild() then takes the form's initial page, or keeps -1
    // until a module of that name turns up.
    m_page = -1;
    rebuild();
}

ModuleConfigView::~ModuleConfigView()
{
    // Set before the flush, because a flushed edit can reach report(), which reads it to leave out
    // its own schedule call.
    m_closing = true;
    flushPendingReports();
    m_widgets.clear();
}

void ModuleConfigView::setModuleName(QString moduleName)
{
    if (moduleName == m_moduleName)
        return;
    // report() works on m_module and m_config, which still describe the old module here, so
    // waiting edits must go out before the name changes.
    flushPendingReports();
    m_moduleName = std::move(moduleName);
    // Two modules may use the same control ids, so the old widgets are dropped instead of being
    // reused for the new module.
    m_widgets.clear();
    m_order.clear();
    m_shownIds.clear();
    m_page = -1;
    rebuild();
    scrollToTop();
}

void ModuleConfigView::setCurrentPage(int index)
{
    if (index == m_page)
        return;
    flushPendingReports();
    m_page = index;
    // Emptying the ids makes showPage() take the page as newly opened, so it scrolls to no single
    // control.
    m_shownIds.clear();
    showPage();
    scrollToTop();
    emit currentPageChanged(m_page);
}

QString ModuleConfigView::pageTitle(int index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    const ModuleConfigPage& page = m_config.pages[index];
    return page.translate ? getTranslation(page.title) : page.title;
}

QWidget* ModuleConfigView::controlWidget(const QString& id) const
{
    for (const auto& item : m_widgets)
        if (QWidget* found = item->find(id))
            return found;
    return nullptr;
}

void ModuleConfigView::rebuildNow()
{
    m_coalescer.flush();
}

void ModuleConfigView::flushPendingReports()
{
    ui::flushPendingReports(m_form);
}

void ModuleConfigView::closeEvent(QCloseEvent* event)
{
    flushPendingReports();
    QWidget::closeEvent(event);
}

void ModuleConfigView::hideEvent(QHideEvent* event)
{
    flushPendingReports();
    QWidget::hideEvent(event);
}

void ModuleConfigView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_coalescer.schedule();
    QWidget::changeEvent(event);
}

ModuleFormContext ModuleConfigView::context() const
{
    const auto& document = m_root.get(accountConfigControllerProvider).get();
    const auto& parameters = m_root.get(adminConfigControllerProvider).get();
    const auto& musics = m_root.get(musicControllerProvider).get();
    // Sources that have no data yet give empty values, a default document and an empty music list,
    // so a form can still be built.
    ModuleFormContext context =
        ModuleFormContext::fromSite(document && *document ? **document : models::AccountConfig{}, parameters,
                                    musics.value.value_or(QList<models::OrvoMusic>{}), state::now(m_root).date());
    context.options = m_root.get(optionsControllerProvider).get();
    context.flipFlopCodes = m_root.get(flipFlopControllerProvider).get();
    return context;
}

void ModuleConfigView::rebuild()
{
    m_module = nullptr;
    // The reference is read anew each time, and null entries are skipped; with two modules of one
    // name the first wins.
    if (const std::optional<Dialplan> dialplan = m_ref.selectedDialplan()) {
        for (const ModulePtr& module : dialplan->modules) {
            if (module && module->name == m_moduleName) {
                m_module = module;
                break;
            }
        }
    }
    m_config = m_module ? m_module->getConfig(context()) : ModuleConfig{};
    // Only an unset page is chosen here, so a rebuild after an edit stays on the user's page.
    if (m_page < 0 && m_module) {
        m_page = m_config.initialPage;
        m_shownIds.clear();
    }
    showPage();
    emit formRebuilt();
}

void ModuleConfigView::showPage()
{
    static const QList<ModuleControl> none;
    // A page index outside the form, such as -1 with no module, gives an empty list and thus an
    // empty page.
    const QList<ModuleControl>& controls = m_page >= 0 && m_page < pageCount() ? m_config.pages[m_page].controls : none;
    const bool relay =
        ModuleControlWidget::reconcile(m_root, controls, m_order, m_widgets, m_form,
                                       [this](const QString& id, const ControlValue& value) { report(id, value); });
    if (relay)
        ModuleControlWidget::relayout(m_form->flow(), m_order, m_widgets);

    QStringList ids;
    // Parents are listed before their children, so the first new id is the outermost control
    // added. With a and b shown and the list now a, row, name, b, the id to reveal is row.
    const std::function<void(const QList<ModuleControl>&)> collect = [&](const QList<ModuleControl>& list) {
        for (const ModuleControl& control : list) {
            ids.append(control.id);
            collect(control.children);
        }
    };
    collect(controls);
    const bool first = m_shownIds.isEmpty();
    QString appeared;
    for (const QString& id : ids)
        if (appeared.isEmpty() && !m_shownIds.contains(id))
            appeared = id;
    m_shownIds = QSet<QString>(ids.begin(), ids.end());
    if (!first && !appeared.isEmpty())
        reveal(appeared);
}

void ModuleConfigView::scrollToTop()
{
    m_scroller->verticalScrollBar()->setValue(0);
}

void ModuleConfigView::reveal(const QString& id)
{
    // Runs on a later turn of the event loop, and not at all if the view is gone by then; the id
    // is looked up again because a rebuild may have replaced the widget.
    QTimer::singleShot(0, this, [this, id] {
        QWidget* target = controlWidget(id);
        if (!target || !target->isVisibleTo(this))
            return;
        // The rows are laid out from the inside out: settle the pending layouts first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Inner scrollers first (a row in a scrolling list), then the form's own.
        for (QWidget* w = target->parentWidget(); w && w != this; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w);
                area && area->widget() && area->widget()->isAncestorOf(target))
                area->ensureWidgetVisible(target, 0, 8);
    });
}

void ModuleConfigView::report(const QString& id, const ControlValue& value)
{
    const std::optional<Dialplan> now = m_ref.selectedDialplan();
    if (!now || !m_module)
        return;
    // A control with an action goes to the runner, which works detached; no module is written
    // here, and the runner's callback asks for the rebuild.
    if (const ModuleControl* control = m_config.findControl(id); control && control->action) {
        startDetached(m_runner->press(m_config, m_module, id), this);
        return;
    }
    // A null result means there is nothing to write, so neither the reference nor the refresh
    // holder is touched.
    ModulePtr changed = ModuleFormChange::apply(m_config, *m_module, *now, id, value);
    if (!changed)
        return;
    m_ref.updateModule(std::move(changed));
    m_root.get(dialplanRefreshControllerProvider).toggle();
    if (!m_closing)
        m_coalescer.schedule();
}

} // namespace halix::ui
