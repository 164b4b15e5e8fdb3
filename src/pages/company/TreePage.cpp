/*
 * Connects the company tree's controllers to the list, the chain and the detail panel. Selecting a
 * node records it first and then loads its details in a detached task, and the panel appears once
 * the details held are that node's. Clicking a node and adding one pass through
 * handleChangesBeforeLeave, which runs the action at once or after the user has decided about
 * unsaved edits. Saving writes the new label back into the tree, publishes the chain again and
 * toggles the refresh flag that is part of detailKey. Tasks can outlive the call that started
 * them, so they hold the page by shared pointer and the context by copy.
 */
#include "pages/company/TreePage.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/PendingReports.h"
#include "controllers/LoginController.h"
#include "controllers/LogoController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/company/ChainPageController.h"
#include "controllers/company/CompanyRequests.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/company/TreePageSandboxController.h"
#include "controllers/company/TreeRefreshController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/tree/TreeListUtils.h"
#include "utils/tree/TreeNodeRules.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace halix::ui {

const QString TreePage::kPageId = QStringLiteral("TreePage");

namespace {

// Rethrows the stored exception to get at its message; anything not derived from std::exception
// gives a fixed text.
QString treeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Runs detached after a selection, so every failure ends here as a log line and a notification.
QCoro::Task<> loadDetails(state::Container* ref, QString sandbox, bool isSite)
{
    try {
        co_await ref->get(treeDataControllerProvider).loadData(sandbox, isSite);
    } catch (...) {
        Console::write(QStringLiteral("TreePage.loadData error : ") + treeFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

// The guard's save: a failure stays on the node with its edits; the action is dropped.
QCoro::Task<> saveThen(state::Container* ref, std::function<void()> action)
{
    try {
        co_await TreePage::saveAction(ref);
    } catch (...) {
        Console::write(QStringLiteral("TreePage._saveAction error : ") + treeFailure(std::current_exception()));
        NotificationUtils::displayUpdateError(*ref);
        co_return;
    }
    // The action runs outside the try block, so an exception it throws is not reported as a failed
    // save.
    action();
}

} // namespace

std::optional<TreeChild> TreePage::selectedNode(state::Container& ref)
{
    return ref.get(treeSelectionControllerProvider).selectedNode(ref.get(treeControllerProvider));
}

TreeChild TreePage::getOriginData(state::Container& ref) const
{
    // Needs a loaded tree; onShown checks hasValue() before calling this.
    return ref.get(treeControllerProvider).value();
}

QList<TreeChild> TreePage::getContextualData(state::Container& ref) const
{
    const auto& tree = ref.get(treeControllerProvider);
    if (!tree.hasValue())
        return {};
    // The rows come back as pointers to nodes, so they are copied below and the returned list does
    // not depend on the tree staying unchanged.
    const TreeListUtils::Rows rows = TreeListUtils::contextualData(
        tree.value(), tree.index(), ref.get(chainPageControllerProvider).get(), isSearchShown(ref));
    QList<TreeChild> nodes;
    nodes.reserve(rows.size());
    for (const TreeChild* row : rows)
        nodes.append(*row);
    return nodes;
}

QList<TableColumn<TreeChild>> TreePage::getColumns(const PageContext& context) const
{
    state::Container& ref = context.container();
    const auto& tree = ref.get(treeControllerProvider);
    TableColumn<TreeChild> column;
    column.label = tree.hasValue() ? translate(TreeNodeRules::columnLabelKey(selectedNode(ref), tree.value()))
                                   : translate(QStringLiteral("shared.no_data"));
    // The label names the level shown; the column is the nodes' label at every level.
    column.id = QStringLiteral("node");
    column.width = 180;
    column.cellPainter = [](const TreeChild& node) {
        TableCell cell;
        cell.icon = iconFromName(node.getIcon()).value_or(Icon::minus_circle);
        cell.color = color(colors::primary);
        cell.text = node.label;
        return cell;
    };
    column.valueGetter = [](const TreeChild& node) { return TableValue(node.label); };
    return {column};
}

state::Subscription TreePage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(treeControllerProvider).listen(std::move(changed));
}

SelectionSource TreePage::getSelectionProvider() const
{
    return SelectionSource::of(treeSelectionControllerProvider);
}

std::function<void(const PageContext&, const TreeChild&)> TreePage::onSelectedImpl() const
{
    return [](const PageContext& context, const TreeChild& node) {
        // The selection is set before the load starts, so detailKey first shows the new sandbox as
        // not loaded and changes again when its details arrive.
        context.container().get(treeSelectionControllerProvider).selectChild(node);
        startDetached(loadDetails(context.ref, node.sandbox, node.type == 4));
    };
}

QWidget* TreePage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    const std::optional<TreeChild> node = selectedNode(ref);
    // Checking the sandbox as well as the selection keeps the previous node's details from
    // appearing under the new node while loading.
    if (!node || !ref.get(treeDataControllerProvider).dataFor(node->sandbox))
        return new QWidget;
    // shared_from_this() requires the page to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    return new TreeDetail(self, context, *node);
}

bool TreePage::isAddActionEnabled(state::Container& ref) const
{
    return TreeNodeRules::isAddActionEnabled(selectedNode(ref));
}

void TreePage::defaultClickFunction(const PageContext& context, const TreeChild& item) const
{
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    handleChangesBeforeLeave(context, [self, context, item] { self->selectLink(context, item); });
}

QCoro::Task<> TreePage::addAction(const PageContext& context) const
{
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    // The guard may run the action long after this call has returned, so the lambda holds a copy
    // of the context and not the reference.
    const PageContext copy = context;
    handleChangesBeforeLeave(copy, [self, copy] {
        try {
            // The parent is read when the action runs, not when the button is pressed, so it
            // carries a label that the guard's save has just changed.
            const std::optional<TreeChild> parent = selectedNode(copy.container());
            if (!parent)
                return;
            AddCompanyDialog::openFor(
                copy, *parent, [self, copy](const TreeChild& node) { self->selectLink(copy, node, true, false); });
        } catch (...) {
            Console::write(QStringLiteral("TreePage.addAction error : ") + treeFailure(std::current_exception()));
            NotificationUtils::displayCreateError(copy.container());
        }
    });
    co_return;
}

QCoro::Task<> TreePage::deleteAction(const PageContext& context, TreeChild node) const
{
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    const PageContext copy = context;
    state::Container& ref = copy.container();
    const QString token = CompanyRequests::companyToken(ref);
    // The deletion yields the parent node, which becomes the selection in place of the deleted
    // one. A failure leaves this coroutine as an exception before the selection is touched.
    const TreeChild parent = co_await ref.get(treeControllerProvider).deleteChildAndUpdate(token, node);
    self->selectLink(copy, parent, false, true);
}

QString TreePage::detailKey(state::Container& ref) const
{
    const std::optional<TreeChild> node = selectedNode(ref);
    const bool loaded = node && ref.get(treeDataControllerProvider).dataFor(node->sandbox);
    // The key is the sandbox, a line break, the loaded digit and the refresh digit: a loaded node
    // "abc" with the flag off gives "abc", the break and "10". Edits to held details leave it
    // unchanged, while a new selection, an arriving load or a toggle after saving changes it.
    return (node ? node->sandbox : QString()) + QLatin1Char('\n') + (loaded ? QLatin1Char('1') : QLatin1Char('0')) +
           (ref.get(treeRefreshControllerProvider).get() ? QLatin1Char('1') : QLatin1Char('0'));
}

std::vector<state::Subscription> TreePage::listenPage(state::Container& ref, std::function<void()> changed) const
{
    // Covers the refresh flag and the details; changes of the tree itself are subscribed to in
    // listenData.
    std::vector<state::Subscription> made;
    made.push_back(ref.get(treeRefreshControllerProvider).listen(changed));
    made.push_back(ref.get(treeDataControllerProvider).listen(changed));
    return made;
}

void TreePage::onShown(const PageContext& context, QWidget* view) const
{
    state::Container& ref = context.container();
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    if (!ref.get(treeSelectionControllerProvider).get() && ref.get(treeControllerProvider).hasValue()) {
        // The root is selected on a later turn of the event loop, not while the view is being
        // shown. Both conditions are tested again because either may have changed by then, and
        // using the view as the timer's context cancels the call if the view is destroyed.
        QTimer::singleShot(0, view, [self, context] {
            state::Container& c = context.container();
            if (!c.get(treeSelectionControllerProvider).get() && c.get(treeControllerProvider).hasValue())
                self->onSelected(context, self->getOriginData(c));
        });
    }
    auto& accessed = ref.get(treePageSandboxControllerProvider);
    if (!m_reselectAccessedSite || !accessed.get())
        return;
    // Copied before the holder is cleared, since the value it points to is gone afterwards.
    // Clearing it makes the request count once, so showing the page again does not reselect the
    // site.
    const QString sandbox = *accessed.get();
    accessed.set(std::nullopt);
    startDetached(reselect(context, QPointer<QWidget>(view), sandbox), view);
}

QCoro::Task<> TreePage::reselect(PageContext context, QPointer<QWidget> view, QString sandbox) const
{
    auto self = std::static_pointer_cast<const TreePage>(shared_from_this());
    state::Container* ref = context.ref;
    const QString token = co_await ref->get(loginControllerProvider).refreshAndGetToken();
    startDetached(ref->get(logoControllerProvider).setCompanyLogo(token));
    co_await QCoro::sleepFor(std::chrono::milliseconds(250));
    // The view can be destroyed during the token refresh or the wait, and then there is nothing
    // left to select in.
    if (!view)
        co_return;
    // Looked up only after the waits, so the node is the one the tree holds now; a sandbox it does
    // not contain leaves the selection alone.
    const std::optional<TreeChild> node = ref->get(treeControllerProvider).find(sandbox);
    if (node)
        self->selectLink(context, *node, true);
}

void TreePage::handleChangesBeforeLeave(const PageContext& context, std::function<void()> action) const
{
    // Text typed within the fields' quiet period is an edit too: it reaches the data first.
    flushAllPendingReports();
    const auto& data = context.container().get(treeDataControllerProvider).get();
    // With no details held, or none marked changed, the action runs synchronously and no dialog is
    // created.
    if (!data || !data->hasChanged) {
        action();
        return;
    }
    auto* ignore =
        new LabeledActionButton(QStringLiteral("shared.ignore"), true, Icon::delete_, color(colors::primary));
    ignore->setObjectName(QStringLiteral("guardIgnoreButton"));
    auto* save = new LabeledActionButton(QStringLiteral("shared.save"), true, Icon::check, color(colors::success));
    save->setObjectName(QStringLiteral("guardSaveButton"));
    auto* dialog =
        ConfirmationDialog::Text({ignore, save}, new IconLabel(Icon::warning, color(colors::lightGrey), {24, 24}),
                                 translate(QStringLiteral("tree.unsaved_changes")),
                                 translate(QStringLiteral("notifications.warning")), colors::warning(), context.window);
    dialog->setObjectName(QStringLiteral("unsavedGuardDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close, so the handlers hold guarded pointers and check them
    // before closing it.
    QPointer<ConfirmationDialog> guard(dialog);
    QPointer<QWidget> window = context.window;
    QObject::connect(ignore, &LabeledActionButton::tapped, ignore, [guard, action, window] {
        if (guard)
            guard->close();
        // Pending edits are dropped before the action, so that they are not reported after the
        // user chose to ignore them.
        dropPendingEdits(window);
        action();
    });
    state::Container* ref = context.ref;
    QObject::connect(save, &LabeledActionButton::tapped, save, [guard, action, ref] {
        flushAllPendingReports();
        if (guard)
            guard->close();
        // The dialog is already closed when the save starts. The action is handed to saveThen,
        // which runs it only if saveAction returns without throwing.
        startDetached(saveThen(ref, action));
    });
    dialog->open();
}

QCoro::Task<> TreePage::saveAction(state::Container* ref)
{
    // An empty result, or one without a sandbox, ends here quietly: no label update, no refresh
    // and no success message. Exceptions are left to the caller, which is why footerSave and
    // saveThen both catch them.
    const std::optional<TreeChildData> sent = co_await ref->get(treeDataControllerProvider).saveTreeData();
    if (!sent || !sent->sandbox)
        co_return;
    auto& tree = ref->get(treeControllerProvider);
    if (const std::optional<TreeChild> node = tree.find(*sent->sandbox)) {
        // Only the label is entered in the changes, taken from the data that was sent and not from
        // the holder, which may have moved on during the wait.
        TreeChild::Changes changes;
        changes.label = sent->label;
        tree.updateChild(node->copyWith(changes));
    }
    // The chain reads its nodes from the tree: publishing it again shows the new label.
    auto& chain = ref->get(chainPageControllerProvider);
    chain.set(chain.get());
    // Flips the last digit of detailKey, so the key differs even though the same node is still
    // selected and loaded.
    ref->get(treeRefreshControllerProvider).toggle();
    NotificationUtils::displayUpdateSuccess(*ref);
}

} // namespace halix::ui
