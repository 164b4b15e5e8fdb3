// The contacts and call log pages through the real main window against the local operator
// service: signed in by the form, opened from the menu, driven through their widgets.
#include "ContactsFixture.h"
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTextField.h"
#include "pages/abstract/TablePage.h"
#include "pages/directory/ContactDetail.h"
#include "pages/directory/ContactNumberList.h"
#include "pages/directory/ContactsPage.h"
#include "pages/utilities/CallLogPage.h"
#include "pages/utilities/CallLogSearchForm.h"
#include "support/FakeOperatorCallLog.h"
#include "support/FakeOperatorContacts.h"

#include <QHeaderView>
#include <QTableView>
#include <QUrlQuery>

namespace halix::test {
namespace {

using models::Contact;

// A missing key and a value that is not a string both come back as an empty text, so a check on a
// malformed contact fails in its comparison instead of throwing from the JSON library.
QString text(const json::Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

class DirectoryEndToEndTest : public ShellTest
{
protected:
    // The shell's own set-up has to run before the start and the sign-in. ASSERT_NO_FATAL_FAILURE
    // is needed around both calls because a fatal assertion only leaves the function it stands in;
    // without the macro the set-up would go on after a failed start.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
    }

    FakeContactDirectory& directory() { return fakeContacts(server, QString::fromLatin1(sample::kSiteSandbox)); }
    // The pointer leads into the fake server's own list, so it holds only until that list changes;
    // the tests ask again after each request. An entry without an id counts as -1 and so matches
    // no real contact. Null means that the server no longer has the contact, which the delete step
    // relies on.
    const json::Json* serverContact(qint64 id)
    {
        for (const json::Json& c : directory().contacts)
            if (c.value("id", json::Json(-1)) == id)
                return &c;
        return nullptr;
    }

    // Null while no page is shown, or while the shown page has no table of `T`. Waits that may run
    // before the page is built therefore test the pointer before they read the records.
    template <class T> ui::TablePageView<T>* shownTable() const
    {
        return app->pageWidget() ? app->pageWidget()->findChild<ui::TablePageView<T>*>() : nullptr;
    }

    // The texts of one column as the table shows them, top to bottom.
    static QStringList columnTexts(QTableView* table, const QString& heading)
    {
        // The column is found by the heading the user sees, so callers pass the translated text.
        // An unknown heading gives an empty list, which then fails the caller's comparison.
        const QAbstractItemModel* model = table->model();
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == heading)
                column = c;
        QStringList found;
        if (column < 0)
            return found;
        for (int r = 0; r < model->rowCount(); ++r)
            found.append(model->data(model->index(r, column), Qt::DisplayRole).toString());
        return found;
    }

    // Clicks the shown row of the contact `id`; false when no row shows it.
    bool tapContactRow(qint64 id)
    {
        // The contacts table must already be shown. The position in shownRows() is used as the row
        // of the table's model, so the two must keep the same order.
        auto* view = shownTable<Contact>();
        const QList<Contact> rows = view->shownRows();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].id != id)
                continue;
            QTableView* table = view->table();
            const QModelIndex index = table->model()->index(r, 1);
            // The row is scrolled into view first, since a click can only land on a cell inside
            // the viewport. visualRect() answers in viewport coordinates, which is why the click
            // goes to the viewport and not to the table.
            table->scrollTo(index);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
            processEvents();
            return true;
        }
        return false;
    }

    // Looked up afresh on each call, so the result turns null once the form is gone; the tests use
    // that to see that it has closed.
    ui::ContactDetail* contactDetail() const { return app->findChild<ui::ContactDetail*>(); }
    void click(QWidget* button)
    {
        ASSERT_TRUE(button);
        // A panel put into a shown layout appears at the next turn of the event loop.
        ASSERT_TRUE(waitUntil([&] { return button->isVisible(); })) << qPrintable(button->objectName());
        QTest::mouseClick(button, Qt::LeftButton);
        processEvents();
    }
};

TEST_F(DirectoryEndToEndTest, AContactIsAddedEditedAndDeletedThroughTheContactsPage)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("contacts")));
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == ui::ContactsPage::kPageId; }));
    // The table appears and fills some time after the page is shown, hence the wait for both. The
    // four contacts are the starting point for the counts below: five after the add, four again
    // after the delete.
    ASSERT_TRUE(waitUntil([&] { return shownTable<Contact>() && shownTable<Contact>()->records().size() == 4; }));
    // The column shows name, space, first name. "Bernard " keeps the space with nothing behind it,
    // so the trailing blank belongs to the expected text.
    EXPECT_EQ(columnTexts(shownTable<Contact>()->table(), ui::translate(QStringLiteral("shared.name"))),
              (QStringList{QStringLiteral("Bernard "), QStringLiteral("Durand Claire"), QStringLiteral("Martin Émile"),
                           QStringLiteral("Petit Luc")}));

    // Add: the server creates the contact and the form opens on it.
    click(find<QWidget>(QStringLiteral("addButton")));
    ASSERT_TRUE(waitUntil([&] { return directory().contacts.size() == 5; }));
    // The new contact is expected at the end of the server's list. It is copied, because the list
    // changes again during the test.
    const json::Json created = directory().contacts.last();
    const qint64 id = created["id"].get<qint64>();
    EXPECT_EQ(text(created, "name"), ui::translate(QStringLiteral("shared.new")));
    EXPECT_EQ(text(created, "firstname"), ui::translate(QStringLiteral("contacts.contact")));
    ASSERT_TRUE(waitUntil([&] { return shownTable<Contact>()->records().size() == 5; }));
    ASSERT_TRUE(waitUntil([&] { return contactDetail() && contactDetail()->isVisible(); }));
    EXPECT_TRUE(notifications.keys().contains(QStringLiteral("notifications.success.create")));

    // Edit: name, company and a landline typed into the form, then validated.
    ui::ContactDetail* detail = contactDetail();
    // The right edge of each part is mapped into the panel's coordinates and compared with the
    // panel's width, which catches a field pushed out by nested layouts even when its own size
    // looks right.
    for (QWidget* part : {static_cast<QWidget*>(detail->nameField()), static_cast<QWidget*>(detail->phonesList())})
        EXPECT_LE(part->mapTo(detail, QPoint(part->width(), 0)).x(), detail->width())
            << "the form's fields fit the panel";
    typeInto(detail->nameField()->lineEdit(), QStringLiteral("Zola"));
    typeInto(detail->companyField()->lineEdit(), QStringLiteral("Éditions"));
    click(detail->phonesList()->addButton());
    ASSERT_TRUE(detail->phonesList()->field(0));
    typeInto(detail->phonesList()->field(0)->lineEdit(), QStringLiteral("0147000000"));
    EXPECT_EQ(text(*serverContact(id), "name"), ui::translate(QStringLiteral("shared.new")))
        << "nothing is sent before validation";
    // Clearing the earlier creation message lets the check below compare the whole list of keys,
    // so an unexpected extra notification fails too.
    notifications.clear();
    click(detail->validateButton());
    ASSERT_TRUE(waitUntil([&] { return text(*serverContact(id), "name") == QStringLiteral("Zola"); }));
    // Taken only after the wait, when the server holds the edited contact; the reference must not
    // be used past the next change of the list.
    const json::Json& edited = *serverContact(id);
    EXPECT_EQ(text(edited, "entrepriserealname"), QStringLiteral("Éditions"));
    EXPECT_EQ(edited["phones"], json::Json::array({"0147000000"}));
    ASSERT_TRUE(waitUntil([&] { return contactDetail() == nullptr; })) << "the form closes after validation";
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.update")});
    // The server has the number before the table does, so the landlines column is polled until the
    // refreshed row arrives.
    ASSERT_TRUE(waitUntil([&] {
        return columnTexts(shownTable<Contact>()->table(), ui::translate(QStringLiteral("shared.landlines")))
            .contains(QStringLiteral("0147000000"));
    }));

    // Delete: the row is tapped, the footer's delete confirmed.
    ASSERT_TRUE(tapContactRow(id));
    ASSERT_TRUE(waitUntil([&] { return contactDetail() && contactDetail()->isVisible(); }));
    click(find<QWidget>(QStringLiteral("deleteButton")));
    // The dialog may be destroyed while events are processed after the confirming click. QPointer
    // then turns null, which the last check of the test waits for; a plain pointer would dangle.
    QPointer<ui::ConfirmationDialog> dialog = find<ui::ConfirmationDialog>(QStringLiteral("deleteDialog"));
    ASSERT_TRUE(dialog);
    QLabel* message = nullptr;
    // The message must end with the name typed above and the first name the contact got at its
    // creation, "Zola " and the translated word. Only the end is compared, so the wording before
    // it may vary with the language.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().endsWith(QStringLiteral("Zola ") + ui::translate(QStringLiteral("contacts.contact"))))
            message = label;
    EXPECT_TRUE(message) << "the confirmation names the contact";
    notifications.clear();
    click(dialog->findChild<ui::LabeledActionButton*>());
    // The server's list shrinks first and the table follows, so each is waited for on its own.
    ASSERT_TRUE(waitUntil([&] { return directory().contacts.size() == 4; }));
    EXPECT_EQ(serverContact(id), nullptr);
    ASSERT_TRUE(waitUntil([&] { return shownTable<Contact>()->records().size() == 4; }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.delete")});
    EXPECT_FALSE(contactDetail());
    EXPECT_TRUE(waitUntil([&] { return !dialog; }));
}

TEST_F(DirectoryEndToEndTest, AFilteredCallLogSearchRunsFromTheForm)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("call_log")));
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == ui::CallLogPage::kPageId; }));
    ASSERT_TRUE(waitUntil(
        [&] { return shownTable<models::CallLog>() && !shownTable<models::CallLog>()->records().isEmpty(); }));
    const QString path = FakeOperator::apiPath(QStringLiteral("pbx/getCdr"));
    // Opening the page sends one query by itself. This count is the baseline that proves, further
    // down, that filling in the form sends none and the search button exactly one.
    ASSERT_EQ(server.requestsTo(path).size(), 1);

    // From the 1st of last month, calls whose names hold "Client 2", at most 100.
    auto* form = app->pageWidget()->findChild<ui::CallLogSearchForm*>();
    ASSERT_TRUE(form);
    // The day comes from the fake service's fixed clock, so the test does not depend on the date
    // it runs on. Going to the 1st before stepping back a month avoids a clipped day: from 15
    // January the result is 1 December of the year before.
    const QDate today = FakeOperator::fixedNow().date();
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    typeInto(form->fromPicker()->textField()->lineEdit(), lastMonth.toString(QStringLiteral("dd/MM/yyyy")));
    typeInto(form->filterField()->lineEdit(), QStringLiteral("Client 2"));
    form->limitField()->openPopup();
    processEvents();
    // choose() takes a position in the list, not the value, so the position of 100 is looked up in
    // the form's own limits.
    form->limitField()->popup()->choose(int(ui::CallLogSearchForm::limits().indexOf(100)));
    processEvents();
    EXPECT_EQ(form->limitField()->value(), 100);
    ASSERT_EQ(server.requestsTo(path).size(), 1) << "the controls alone do not query";
    click(form->searchButton());
    ASSERT_TRUE(server.waitForRequests(path, 2));

    const QByteArray query = server.lastRequestTo(path)->query;
    // The start is the first moment of the chosen day, with milliseconds and a Z. For the end only
    // the date is compared: the prefix stops before any time that follows it.
    const QString from = lastMonth.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000Z");
    EXPECT_TRUE(
        query.startsWith("extended=true&from=" + from.toLatin1() + "&to=" + today.toString(Qt::ISODate).toLatin1()))
        << query.toStdString();
    // The limit comes before the filter, and the blank in "Client 2" has to travel as %20.
    EXPECT_TRUE(query.endsWith("&limit=100&filter=Client%202")) << query.toStdString();

    // The two calls of last month from "Client 22" and "Client 27", newest first.
    auto* view = shownTable<models::CallLog>();
    ASSERT_TRUE(waitUntil([&] { return view->records().size() == 2; }));
    const QString sourceHeading = ui::translate(QStringLiteral("shared.source"));
    EXPECT_EQ(columnTexts(view->table(), sourceHeading),
              (QStringList{QStringLiteral("Client 27 <0145000027>"), QStringLiteral("Client 22 <0145000022>")}));
    const QString date = ui::translate(QStringLiteral("shared.date"));
    // The dates count from the 1st: 26 days later is the 27th, the day of "Client 27", and 21 days
    // later is the 22nd, the day of "Client 22".
    EXPECT_EQ(columnTexts(view->table(), date),
              (QStringList{lastMonth.addDays(26).toString(QStringLiteral("dd/MM/yyyy")),
                           lastMonth.addDays(21).toString(QStringLiteral("dd/MM/yyyy"))}));
}

} // namespace
} // namespace halix::test
