/*
 * Describes the contacts page: table columns, rows, selection, detail form, and the add, delete,
 * import and export actions. Rows come from the contacts controller, while the selection
 * controller holds the contact opened in the form, and selecting a row passes the contact from one
 * to the other. The coroutines copy the container pointer before they wait and use only that
 * afterwards. Failures are logged and notified here, except in deleteAction(), which hands them on
 * to its caller.
 */
#include "pages/directory/ContactsPage.h"

#include "components/Buttons.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "controllers/site/ContactsController.h"
#include "pages/directory/ContactAvatar.h"
#include "pages/directory/ContactDetail.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"

namespace halix::ui {

const QString ContactsPage::kPageId = QStringLiteral("ContactsPage");

namespace {

using Contact = models::Contact;
using ContactColumn = TableColumn<Contact>;

QString contactsFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<bool> deleteAllContacts(state::Container* ref)
{
    try {
        // The selection is dropped first so that no form stays open on a contact about to
        // disappear. It is not restored if the deletion fails.
        ref->get(contactsSelectionControllerProvider).resetSelection();
        co_await ref->get(contactsControllerProvider).deleteAll();
    } catch (...) {
        Console::write(contactsFailure(std::current_exception()));
        NotificationUtils::displayDeleteError(*ref);
        // The result tells the confirmation dialog whether the deletion worked; the exception
        // itself stops here.
        co_return false;
    }
    NotificationUtils::displayDeleteSuccess(*ref);
    co_return true;
}

} // namespace

QList<ContactColumn> ContactsPage::getColumns(const PageContext& context) const
{
    // The width of the name column is decided when the list is built: 220 with a selection, 0
    // without. A list obtained before the selection changed keeps its old width.
    const bool selected = context.container().get(contactsSelectionControllerProvider).hasSelection();
    ContactColumn avatar;
    avatar.label = translate(QStringLiteral("contacts.avatar"));
    avatar.width = 100;
    avatar.sortable = false;
    avatar.cellPainter = [](const Contact& contact) {
        TableCell cell;
        // Radius 24 makes a 48-pixel picture, which fits the column's width of 100.
        cell.picture = ContactAvatar::pixmap(contact, 24, 16);
        return cell;
    };
    // Numbers "01" and "02" become "01, 02"; a contact without a list gets an empty cell.
    auto joined = [](const std::optional<QStringList>& numbers) {
        return numbers.value_or(QStringList()).join(QStringLiteral(", "));
    };
    return {
        avatar,
        ContactColumn::Text([](const Contact& c) { return c.name + QLatin1Char(' ') + c.firstname; },
                            translate(QStringLiteral("shared.name")), true, selected ? 220.0 : 0.0),
        ContactColumn::Text([joined](const Contact& c) { return joined(c.phones); },
                            translate(QStringLiteral("shared.landlines")), false, 170),
        ContactColumn::Text([joined](const Contact& c) { return joined(c.mobiles); },
                            translate(QStringLiteral("shared.mobiles")), false, 170),
        ContactColumn::Text([](const Contact& c) { return c.companyRealName; },
                            translate(QStringLiteral("shared.company")), false, 200),
        ContactColumn::Text([](const Contact& c) { return c.short_.value_or(QString()); },
                            translate(QStringLiteral("contacts.short")), false, 120),
        ContactColumn::Text([](const Contact& c) { return c.email.value_or(QString()); },
                            translate(QStringLiteral("shared.email"))),
    };
}

QList<Contact> ContactsPage::getData(state::Container& ref) const
{
    const auto& state = ref.get(contactsControllerProvider).get();
    // An error wins over a value: rows that may still be held are not returned beside it. A state
    // with neither, such as before the first load, gives an empty table as well.
    if (state.error) {
        Console::write(QStringLiteral("ContactsPage.getData() error : ") + *state.error);
        return {};
    }
    return state.value.value_or(QList<Contact>());
}

state::Subscription ContactsPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(contactsControllerProvider).listen(std::move(changed));
}

SelectionSource ContactsPage::getSelectionProvider() const
{
    // The first function gives the selected contact's id as decimal text, 42 becoming "42", or
    // nothing without a selection; the second subscribes to its changes.
    return {[](state::Container& ref) -> std::optional<QString> {
                const auto& selected = ref.get(contactsSelectionControllerProvider).get();
                if (!selected)
                    return std::nullopt;
                return QString::number(selected->id);
            },
            [](state::Container& ref, std::function<void()> changed) {
                return ref.get(contactsSelectionControllerProvider).listen(std::move(changed));
            }};
}

std::function<void(const PageContext&, const Contact&)> ContactsPage::onSelectedImpl() const
{
    return [](const PageContext& context, const Contact& contact) {
        // The contact handed over here becomes the working copy that ContactDetail edits.
        context.container().get(contactsSelectionControllerProvider).selectContact(contact);
    };
}

QWidget* ContactsPage::getDetailImpl(const PageContext& context) const
{
    // Created without a parent, so the caller has to take ownership.
    return new ContactDetail(context);
}

QCoro::Task<> ContactsPage::addAction(const PageContext& context) const
{
    // The context is a reference parameter, which a coroutine does not copy into its frame. The
    // pointer is therefore taken before the first wait, and the context is not used after it.
    state::Container* ref = context.ref;
    Contact contact;
    // A placeholder id; what gets selected below is the contact returned by addContact(), not this
    // one.
    contact.id = -1;
    contact.owner = QString();
    contact.companyRealName = QString();
    // The two names are translated once and stored as ordinary text, so a later language change
    // does not alter them.
    contact.name = translate(QStringLiteral("shared.new"));
    contact.firstname = translate(QStringLiteral("contacts.contact"));
    try {
        const Contact added = co_await ref->get(contactsControllerProvider).addContact(contact);
        ref->get(contactsSelectionControllerProvider).selectContact(added);
        NotificationUtils::displayCreateSuccess(*ref);
    } catch (...) {
        Console::write(QStringLiteral("ContactsPage.addAction error : ") + contactsFailure(std::current_exception()));
        NotificationUtils::displayCreateError(*ref);
    }
}

// The contact is taken by value, so the coroutine owns its copy: resetting the selection or
// reloading the list cannot invalidate it during the wait.
QCoro::Task<> ContactsPage::deleteAction(const PageContext& context, Contact contact) const
{
    state::Container* ref = context.ref;
    ref->get(contactsSelectionControllerProvider).resetSelection();
    try {
        co_await ref->get(contactsControllerProvider).deleteContact(contact);
    } catch (...) {
        Console::write(QStringLiteral("ContactsPage.deleteAction error : ") +
                       contactsFailure(std::current_exception()));
        // Passed on after logging, with no notification shown here, so the caller must deal with
        // the failure.
        throw;
    }
}

QCoro::Task<> ContactsPage::exportContacts(state::Container* ref)
{
    try {
        // The task is kept in a named local for the whole wait, as in importContacts().
        auto exporting = ref->get(contactsControllerProvider).csvExport();
        co_await std::move(exporting);
    } catch (...) {
        Console::write(QStringLiteral("ContactsPage._csvExport error : ") + contactsFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

QCoro::Task<> ContactsPage::importContacts(state::Container* ref)
{
    try {
        // A cancelled dialog sent nothing: nothing to report. The task is named: GCC 12 ends a
        // temporary awaited in a condition before the await resumes.
        auto importing = ref->get(contactsControllerProvider).csvImport();
        const bool sent = co_await std::move(importing);
        if (sent)
            NotificationUtils::displaySuccess(*ref);
    } catch (const ChosenFileError& refused) {
        // A refused file gives its own message key and values; other failures get the general
        // error below.
        Console::write(QStringLiteral("ContactsPage._csvImport error : ") + QString::fromUtf8(refused.what()));
        NotificationUtils::displayError(*ref, refused.key(), refused.values());
    } catch (...) {
        Console::write(QStringLiteral("ContactsPage._csvImport error : ") + contactsFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

void ContactsPage::confirmDeleteAll(const PageContext& context)
{
    // Starts from the ready-made deletion options and replaces only the title and the object name.
    ConfirmDialog::Options options = ConfirmDialog::deletion(translate(QStringLiteral("shared.confirm_delete")));
    options.title = translate(QStringLiteral("shared.delete_all"));
    options.objectName = QStringLiteral("deleteAllDialog");
    state::Container* ref = context.ref;
    // The callback runs after this function has returned, so it captures the container pointer by
    // value and not the context reference.
    ConfirmDialog::openAsync(options, context.window, [ref] { return deleteAllContacts(ref); });
}

QList<QWidget*> ContactsPage::getFooterWidgets(const PageContext& context) const
{
    state::Container* ref = context.ref;
    const QColor blue = color(colors::primary);
    auto* exportButton =
        new LabeledActionButton(QStringLiteral("shared.csv_export"), true, Icon::upload_computer, blue);
    // The button is also the connection's context object, so the handler is disconnected when the
    // button is destroyed. An export already started needs only the container.
    QObject::connect(exportButton, &LabeledActionButton::tapped, exportButton,
                     [ref] { startDetached(exportContacts(ref)); });
    exportButton->setObjectName(QStringLiteral("csvExportButton"));
    auto* importButton =
        new LabeledActionButton(QStringLiteral("shared.csv_import"), true, Icon::download_computer, blue);
    QObject::connect(importButton, &LabeledActionButton::tapped, importButton,
                     [ref] { startDetached(importContacts(ref)); });
    importButton->setObjectName(QStringLiteral("csvImportButton"));
    auto* deleteAll =
        new LabeledActionButton(QStringLiteral("shared.delete_all"), true, Icon::trash, color(colors::error));
    // The context is captured whole and by value because the dialog needs its window as well as
    // the container.
    QObject::connect(deleteAll, &LabeledActionButton::tapped, deleteAll, [context] { confirmDeleteAll(context); });
    deleteAll->setObjectName(QStringLiteral("deleteAllButton"));
    // None of the buttons has a parent yet; the caller takes them over.
    return {exportButton, importButton, deleteAll};
}

} // namespace halix::ui
