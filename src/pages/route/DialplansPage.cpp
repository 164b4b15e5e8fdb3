/*
 * Fits the site's dialplans into the general split page. The rows come from the dialplans
 * controller and the selected one from a separate selection controller, so adding and deleting
 * have to keep the two in step. The detail view reports a tapped usage by its page title, which
 * openUsagePage() looks up in the menu handed over at construction.
 */
#include "pages/route/DialplansPage.h"

#include "components/dialplan/DialplanEditorOpener.h"
#include "controllers/UIController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "pages/route/DialplanDetailView.h"
#include "utils/NotificationUtils.h"

namespace halix::ui {

QString DialplansPage::pageId() const
{
    return QStringLiteral("DialplansPage");
}

QList<TableColumn<Dialplan>> DialplansPage::getColumns(const PageContext&) const
{
    return {TableColumn<Dialplan>::Text([](const Dialplan& d) { return d.label; },
                                        translate(QStringLiteral("shared.name")))};
}

QList<Dialplan> DialplansPage::getData(state::Container& ref) const
{
    return ref.get(dialplansControllerProvider).list();
}

state::Subscription DialplansPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(dialplansControllerProvider).listen(std::move(changed));
}

SelectionSource DialplansPage::getSelectionProvider() const
{
    return SelectionSource::of(dialplansSelectionControllerProvider);
}

QString DialplansPage::rowKey(const Dialplan& row, qsizetype) const
{
    // The name identifies the row because the label can be edited in the detail view; a relabelled
    // dialplan keeps its key.
    return row.name;
}

std::function<void(const PageContext&, const Dialplan&)> DialplansPage::onSelectedImpl() const
{
    return [](const PageContext& context, const Dialplan& dialplan) {
        context.container().get(dialplansSelectionControllerProvider).selectDialplan(dialplan);
    };
}

QWidget* DialplansPage::getDetailImpl(const PageContext& context) const
{
    // The handler below holds this shared pointer, so the page lives at least as long as the
    // connection, which ends with the detail view. The page must itself be owned by a shared
    // pointer for this to work.
    auto self = std::static_pointer_cast<const DialplansPage>(shared_from_this());
    auto* detail = new DialplanDetailView(context.container());
    QObject::connect(detail, &DialplanDetailView::usageOpened, detail, [self, context](const QString& pageTitle) {
        self->openUsagePage(context.container(), pageTitle);
    });
    return detail;
}

QList<RowAction> DialplansPage::getActionWidgetsImpl(const PageContext& context, const Dialplan* row) const
{
    // Only the name is kept, and the dialplan is looked up when the action is tapped. The editor
    // therefore opens on the content the controller has at that moment, and nothing opens if the
    // dialplan is no longer found.
    const QString name = row ? row->name : QString();
    return {RowAction{SVGIcon::hierarchy, color(colors::primary), QStringLiteral("dialplans.open_dialplan"),
                      [context, name] {
                          const auto dialplan = context.container().get(dialplansControllerProvider).getDialplan(name);
                          if (dialplan)
                              DialplanEditorOpener::openDialplanEditor(context.container(), *dialplan, context.window);
                      }}};
}

QCoro::Task<> DialplansPage::addAction(const PageContext& context) const
{
    auto& dialplans = context.container().get(dialplansControllerProvider);
    const auto added = dialplans.addNewDialplan(translate(QStringLiteral("dialplans.new")));
    // On failure the selection stays as it was and only the error is reported.
    if (!added) {
        NotificationUtils::displayCreateError(context.container());
        co_return;
    }
    // The new dialplan is selected at once, so its name and users can be filled in without looking
    // for its row.
    context.container().get(dialplansSelectionControllerProvider).selectDialplan(*added);
    NotificationUtils::displayCreateSuccess(context.container());
}

QCoro::Task<> DialplansPage::deleteAction(const PageContext& context, Dialplan dialplan) const
{
    // The selection is cleared before the deletion, so that code reacting to the changed list does
    // not find the deleted dialplan still selected.
    context.container().get(dialplansSelectionControllerProvider).selectDialplan(std::nullopt);
    context.container().get(dialplansControllerProvider).deleteDialplan(dialplan);
    // Nothing is awaited here; this statement is what makes the function a coroutine and lets it
    // produce its Task.
    co_return;
}

bool DialplansPage::openUsagePage(state::Container& ref, const QString& pageTitle) const
{
    // Calling an empty std::function would throw, and the constructor allows a page without a
    // menu.
    if (!m_menu)
        return false;
    // The menu is asked for on each call because it depends on the signed-in account. Categories
    // and pages are searched in menu order and the first match wins.
    for (const MenuCategory& category : m_menu(ref)) {
        for (const PagePtr& page : category.pages) {
            // The comparison uses title keys and not translated titles, so it works in every
            // language. Null entries are passed over.
            if (page && page->title() == pageTitle) {
                ref.get(uiControllerProvider).set(page);
                return true;
            }
        }
    }
    return false;
}

} // namespace halix::ui
