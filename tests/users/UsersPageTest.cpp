// The users page offscreen: add rules, columns, the kept detail panel and its tabs, deletion.
#include "UsersFixture.h"

#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTextField.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "pages/users/BlfKeyCard.h"
#include "pages/users/UserDetailPanel.h"
#include "pages/users/UserInformationsFields.h"
#include "pages/users/UserSupervisionFields.h"
#include "pages/users/UserTelephonyFields.h"
#include "pages/users/UsersPage.h"
#include "support/ConsoleCapture.h"
#include "support/NotificationRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace halix::test {
namespace {

using models::User;
using UsersView = ui::TablePageView<User>;

// The login follows the name.firstname form the page itself writes, for example "Martin.Ann". Both
// secrets are fixed so that tests can search for them and compare against them, and viewRealName 1
// is the choice that leaves the custom caller name editable.
User person(const QString& username, const QString& number, const QString& name, const QString& firstname)
{
    User u = makeUser(username, number);
    u.name = name;
    u.firstname = firstname;
    u.userLogin = name + "." + firstname;
    u.userPassword = QStringLiteral("Sup3rSecret");
    u.voicemailPswd = QStringLiteral("1234");
    u.viewRealName = 1;
    u.ringTime = QStringLiteral("15");
    u.noAnswer = QStringLiteral("VoiceMail");
    return u;
}

TEST(UsersAddRules, QuotaRangeAndFooterCounter)
{
    // The expected counters are English text, so the table has to be installed before counterText
    // runs.
    AppLocalizations english(QStringLiteral("en"));
    ASSERT_TRUE(english.load());
    AppLocalizations::install(english);
    struct Case
    {
        qint64 limit;
        int users;
        int rooms;
        qint64 pbxType;
        qint64 rangeMax; // from 2
        const char* refusal;
        const char* counter;
    };
    // Users and rooms count together against the limit, and the expected counter stops there: 8 +
    // 1 gives "9 / 10", while 8 + 3 = 11 gives "10 / 10". Types 3 and 5 show a counter, types 2
    // and 4 do not. With 5 users and a limit of 100, the refusal comes from the range instead.
    const Case cases[] = {
        {10, 8, 3, 5, 101, "users.no_extension_available", "10 / 10 in use"},
        {10, 8, 3, 4, 101, "", ""}, // channels: no quota, no counter
        {10, 8, 1, 3, 101, "", "9 / 10 in use"},
        {10, 8, 4, 5, 101, "users.no_extension_available", "10 / 10 in use"},
        {100, 5, 0, 3, 6, "users.no_internal_number_available", "5 / 100 in use"},
        {100, 5, 0, 4, 6, "users.no_internal_number_available", ""},
        {100, 0, 0, 1, 1, "users.no_internal_number_available", ""}, // an empty range
        {10, 2, 0, 2, 101, "", ""},
    };
    for (const auto& c : cases) {
        state::Container container;
        models::AccountConfig document;
        // Numbers start at 2, the bottom of the range, without gaps. Five users therefore take 2
        // to 6, which leaves nothing free when rangeMax is 6.
        for (int i = 0; i < c.users; ++i)
            document.users.allUsers.append(makeUser("User" + QString::number(i + 1), QString::number(i + 2)));
        for (int i = 0; i < c.rooms; ++i)
            document.hotelRoom.allRooms.append(models::Room{});
        container.get(accountConfigControllerProvider)
            .setValue(std::make_shared<const models::AccountConfig>(document));
        models::AdminConfig params;
        params.extensionLimit = c.limit;
        params.pbxType = c.pbxType;
        params.plageMin = 2;
        params.plageMax = c.rangeMax;
        container.get(adminConfigControllerProvider).setValue(params);
        // Keeps a listener on the selection for the whole iteration, from before tryAddUser sets
        // it until it is read back below.
        auto keep = container.get(usersSelectionControllerProvider).listen([] {});

        // Read before the add, because a successful add would itself change the count: the row
        // expecting "9 / 10" has one place left, and tryAddUser takes it.
        EXPECT_EQ(ui::UsersPage::counterText(container), c.counter) << c.limit << "/" << c.pbxType;
        const QString refusal = ui::UsersPage::tryAddUser(container);
        EXPECT_EQ(refusal, c.refusal) << c.users << " users, " << c.rooms << " rooms, type " << c.pbxType;
        const auto& users = (*container.get(accountConfigControllerProvider).get())->users.allUsers;
        // A refusal must leave the document as it was; a success adds exactly one user, at the end
        // of the list.
        EXPECT_EQ(users.size(), c.users + (refusal.isEmpty() ? 1 : 0));
        if (refusal.isEmpty()) {
            EXPECT_EQ(container.get(usersSelectionControllerProvider).get(), users.last().username)
                << "the new user is selected";
        }
    }
}

// SetUp stores a document of three users, shows the page and finds its table view. The tests then
// act through the selection provider or the widgets, and read the outcome back from the stored
// document, so both directions between page and state are covered.
class UsersPageTest : public UsersStoreTest
{
protected:
    void SetUp() override
    {
        UsersStoreTest::SetUp();
        models::AccountConfig doc;
        // The numbers are chosen so that the two sort orders differ: as text "100", "20", "3", as
        // numbers 3, 20, 100.
        doc.users.allUsers = {person("User1", "20", "Martin", "Ann"), person("User2", "100", "Durand", "Bob"),
                              person("User3", "3", "Petit", "Cleo")};
        models::Group sales;
        sales.groupName = QStringLiteral("Group2");
        sales.label = QStringLiteral("Sales");
        doc.groups.allGroups = {sales};
        // The supervision test relies on this code: a key switched to Advanced starts out with
        // "*96" as its action.
        doc.functionKeys.insert("firmVM", "*96");
        doc.functionKeys.insert("personnalVM", "*97");
        setDocument(doc);
        setRange(2, 120);
        // The page reaches the state through this pointer, so it must be set before getContent is
        // given the context.
        context.ref = &container;
        page = std::make_shared<ui::UsersPage>();
        host = page->getContent(context);
        host->resize(1400, 900);
        host->show();
        processEvents();
        view = findView<UsersView>(host);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // view without checking it.
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The widgets go first, while the page and the container they work with are still alive;
        // those are members and are destroyed after TearDown.
        delete host;
        processEvents();
    }
    // Returns the first matching descendant, or null; root itself is not tried and must not be
    // null. The dynamic_cast is what lets it find a TablePageView<User>, since a class template
    // cannot have its own Q_OBJECT for findChildren to match on.
    template <class W> static W* findView(QObject* root)
    {
        for (QWidget* child : root->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<W*>(child))
                return found;
        return nullptr;
    }
    // Selects through the provider rather than by a click, then runs the events so that the panel
    // can follow. An unknown username selects nothing and reports nothing.
    void select(const QString& username)
    {
        // A copy: selecting replaces the view's records.
        const QList<User> records = view->records();
        for (const User& u : records)
            if (u.username == username)
                container.get(usersSelectionControllerProvider).selectUser(u);
        processEvents();
    }
    // Looked up anew on each call, so comparing the result with an earlier pointer tells whether
    // the panel was kept or rebuilt. Null means that no panel is shown.
    ui::UserDetailPanel* panel() const { return findView<ui::UserDetailPanel>(view->detailPanel()); }
    // Throws on an unknown name, which GoogleTest reports as a failure of the test. To edit a
    // user, copy the result and pass the copy to updateState.
    const User& stored(const QString& username)
    {
        for (const User& u : document().users.allUsers)
            if (u.username == username)
                return u;
        throw std::runtime_error("no such user");
    }
    // Selecting everything first makes the keys replace the old text: "Martin" becomes "Zed", not
    // "MartinZed". The field reports the edit only after a quiet period, so a test must flush it
    // or cause its delivery before reading the document.
    static void type(ui::OrvoFieldBase* field, const QString& text)
    {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }

    ui::PageContext context;
    std::shared_ptr<ui::UsersPage> page;
    QWidget* host = nullptr;
    UsersView* view = nullptr;
    NotificationRecorder notifications{container};
    ConsoleCapture console;
};

TEST_F(UsersPageTest, NumbersSortAsTextAndPasswordColumnsAreMaskedWithoutValues)
{
    QStringList numbers;
    for (const User& u : view->shownRows())
        numbers.append(u.internalNum);
    EXPECT_EQ(numbers, (QStringList{"100", "20", "3"}));

    const auto& row = view->rowModel()->row(0);
    ASSERT_EQ(row.cells().size(), 8);
    // Both columns show eight bullets, although person() gives secrets of eleven and four
    // characters, so the mask does not reveal a length. The missing value leaves sorting and
    // searching nothing to work on.
    for (int column : {4, 7}) {
        EXPECT_FALSE(row.value(column).has_value()) << column;
        EXPECT_EQ(row.cells()[column].text, QString(8, QChar(0x2022))) << column;
    }

    SearchData search;
    search.toggle = true;
    search.search = QStringLiteral("Sup3rSecret");
    // All searchable columns are included, and the three users share this password, so a search
    // that reached it would show rows instead of none.
    search.columns = page->searchableLabels(context);
    container.get(tablePageSearchControllerProvider).set(search);
    processEvents();
    EXPECT_TRUE(view->shownRows().isEmpty()) << "a password is never searched";
}

TEST_F(UsersPageTest, ThePanelStaysPerUserKeepsItsTabAndDeliversAPendingEditToItsOwnUser)
{
    select("User1");
    ui::UserDetailPanel* first = panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tabBar()->currentIndex(), 0);
    first->showTab(2);

    // An edit elsewhere updates the panel in place.
    User edited = stored("User1");
    edited.mobile = QStringLiteral("0611223344");
    container.get(usersSelectionControllerProvider).updateState(edited);
    processEvents();
    EXPECT_EQ(panel(), first);

    // Created after the edit above, so it counts only what typing and changing the selection
    // cause. Neither may reset the model.
    QSignalSpy resets(view->rowModel(), &QAbstractItemModel::modelReset);
    first->showTab(0);
    type(first->informations()->nameField(), "Zed");
    select("User2"); // before the quiet period ends
    EXPECT_EQ(stored("User1").name, "Zed");
    // The login is rebuilt from the new name and the unchanged first name, and it must reach User1
    // even though User2 is already selected.
    EXPECT_EQ(stored("User1").userLogin, "Zed.Ann");
    EXPECT_EQ(stored("User2").name, "Durand");
    EXPECT_EQ(resets.count(), 0);

    ui::UserDetailPanel* second = panel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->username(), "User2");
    second->showTab(1);
    select("User3");
    EXPECT_EQ(panel()->tabBar()->currentIndex(), 1) << "the chosen tab stays";
}

TEST_F(UsersPageTest, FirstNameRewritesTheLoginAndAnEmptyNameIsNotWritten)
{
    select("User3");
    auto* fields = panel()->informations();
    type(fields->firstnameField(), "Chloe");
    // Delivers the typed text at once instead of waiting for the quiet period to end.
    fields->firstnameField()->flushPendingReport();
    EXPECT_EQ(stored("User3").firstname, "Chloe");
    EXPECT_EQ(stored("User3").userLogin, "Petit.Chloe");
    EXPECT_EQ(fields->loginField()->text(), "Petit.Chloe");

    fields->nameField()->lineEdit()->setFocus();
    fields->nameField()->lineEdit()->clear();
    fields->nameField()->flushPendingReport();
    EXPECT_EQ(stored("User3").name, "Petit");
}

TEST_F(UsersPageTest, PasswordsAreMaskedAndResetOnlyAfterConfirmation)
{
    select("User1");
    auto* fields = panel()->informations();
    EXPECT_EQ(fields->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(fields->voicemailField()->lineEdit()->echoMode(), QLineEdit::Password);

    fields->confirmPasswordReset();
    // A top-level dialog has no parent, so a search below qApp can miss it; the top-level widgets
    // are then tried by name, skipping hidden ones.
    auto* dialog = qApp->findChild<QWidget*>("confirmRefreshDialog");
    if (!dialog)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "confirmRefreshDialog" && top->isVisible())
                dialog = top;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stored("User1").userPassword, "Sup3rSecret") << "nothing before the confirmation";
    auto* button = dialog->findChild<QAbstractButton*>("confirmRefreshButton");
    ASSERT_NE(button, nullptr);
    button->click();
    processEvents();
    const QString password = stored("User1").userPassword;
    EXPECT_EQ(password.size(), 11);
    // The old password also has eleven letters and digits, so the size and the pattern would
    // accept it unchanged. Only this comparison shows that a new one was stored.
    EXPECT_NE(password, "Sup3rSecret");
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{11}$").match(password).hasMatch());
    EXPECT_EQ(fields->passwordField()->text(), password);
}

TEST_F(UsersPageTest, SupervisionKeysKindsAndRenumbering)
{
    User user = stored("User2");
    // Card positions match the indexes in this list, and the calls below address keys by that
    // index.
    user.blfKeys = {key(4, "x", "y"), key(6, "free", "text"), key(2, "User1", "Martin Ann"), key(0, ""), key(1, "")};
    container.get(usersSelectionControllerProvider).updateState(user);
    select("User2");
    panel()->showTab(2);
    auto* tab = panel()->supervision();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->cardCount(), 5);

    // A stored type 4 reads as None: action and label disabled.
    EXPECT_EQ(tab->card(0)->kind(), models::BlfKeyTypeEnum::None);
    ASSERT_NE(tab->card(0)->actionText(), nullptr);
    EXPECT_FALSE(tab->card(0)->actionText()->lineEdit()->isEnabled());
    EXPECT_FALSE(tab->card(0)->labelField()->lineEdit()->isEnabled());
    EXPECT_TRUE(tab->card(1)->actionText()->lineEdit()->isEnabled());

    // Custom to Line clears action and label.
    tab->setKind(1, models::BlfKeyTypeEnum::Line);
    processEvents();
    EXPECT_EQ(stored("User2").blfKeys[1], key(1, "", ""));

    // Advanced: the group voicemail stores its code and the group's label.
    tab->setKind(3, models::BlfKeyTypeEnum::Advanced);
    processEvents();
    EXPECT_EQ(stored("User2").blfKeys[3], key(3, "*96", "Company voicemail"));
    // The action is "EGRP" followed by the group's name, Group2, while the label is made from the
    // group's own label, Sales.
    tab->setAction(3, "EGRPGroup2");
    EXPECT_EQ(stored("User2").blfKeys[3], key(3, "EGRPGroup2", "Sales - Voicemail"));
    tab->setAction(3, "*53");
    EXPECT_EQ(stored("User2").blfKeys[3], key(3, "*53", "3"));

    // Deleting card 2 of five renumbers the cards after it.
    tab->removeKey(2);
    processEvents();
    ASSERT_EQ(tab->cardCount(), 4);
    EXPECT_EQ(tab->card(2)->positionLabel()->text(), "2");
    EXPECT_EQ(stored("User2").blfKeys[2], key(3, "*53", "3"));
    EXPECT_EQ(tab->card(0)->positionLabel()->text(), "0");

    tab->addKey();
    processEvents();
    EXPECT_EQ(tab->cardCount(), 5);
    // An added key has no action and no label at all, which differs from the empty strings that
    // key(0, "") holds.
    EXPECT_EQ(stored("User2").blfKeys.last(), (models::BlfKey{0, std::nullopt, std::nullopt}));
}

TEST_F(UsersPageTest, TelephonyDisplayChoiceDrivesTheCustomField)
{
    User user = stored("User1");
    user.userCIDName = QStringLiteral("Reception");
    container.get(usersSelectionControllerProvider).updateState(user);
    select("User1");
    panel()->showTab(1);
    auto* tab = panel()->telephony();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->customField()->isEnabled());
    EXPECT_EQ(tab->customField()->text(), "Reception");

    user = stored("User1");
    user.viewRealName = 2;
    // With choice 2 the field is disabled and shows the username, but the stored userCIDName is
    // still "Reception", so going back to 1 brings that text back.
    container.get(usersSelectionControllerProvider).updateState(user);
    processEvents();
    EXPECT_FALSE(tab->customField()->isEnabled());
    EXPECT_EQ(tab->customField()->text(), "User1");

    user.viewRealName = 1;
    container.get(usersSelectionControllerProvider).updateState(user);
    processEvents();
    EXPECT_TRUE(tab->customField()->isEnabled());
    EXPECT_EQ(tab->customField()->text(), "Reception");

    user.viewRealName = 9; // outside the choices: no choice shown, the value is kept
    container.get(usersSelectionControllerProvider).updateState(user);
    processEvents();
    EXPECT_FALSE(tab->displayField()->value().has_value());
    EXPECT_EQ(stored("User1").viewRealName, 9);
}

TEST_F(UsersPageTest, DeletingThroughThePageClearsTheSelectionAndThePanel)
{
    select("User2");
    ASSERT_NE(panel(), nullptr);
    ASSERT_TRUE(view->deleteButton()->isEnabled());
    view->deleteButton()->click();
    processEvents();
    QWidget* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "deleteDialog" && top->isVisible())
            dialog = top;
    ASSERT_NE(dialog, nullptr);
    bool named = false;
    // The dialog must say who is being deleted, with the name before the first name.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        named = named || label->text().endsWith("Durand Bob");
    EXPECT_TRUE(named);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == getTranslation("shared.delete"))
            confirm = button;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    // The deletion may finish some time after the click, so the test waits for the document to
    // shrink from three users to two before it checks the selection and the panel.
    ASSERT_TRUE(waitUntil([&] { return document().users.allUsers.size() == 2; }));
    processEvents();
    EXPECT_FALSE(container.get(usersSelectionControllerProvider).get().has_value());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(notifications.keys().contains("notifications.success.delete"));
}

} // namespace
} // namespace halix::test
