// The console end to end against the local operator service: sign-in, home pages, save and
// sign-out.
#include "ShellFixture.h"

#include "components/Buttons.h"
#include "components/LanguagePicker.h"
#include "components/PreferencesManager.h"
#include "controllers/AccountConfigController.h"
#include "controllers/LoginPageController.h"
#include "models/json/Json.h"
#include "support/RunTask.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace halix::test {
namespace {

// A count and the text of the key of its form: the interface is in French, which reads 0 and 1
// in the singular (the ".one" keys).
QString line(int count, const char* key)
{
    // The caller picks the form, since nothing here looks at the count: line(0,
    // "homepage.user_groups.one") gives "0 " and the singular text, and a plural key given with 1
    // would be shown as it is.
    return QString::number(count) + QLatin1Char(' ') + getTranslation(QString::fromLatin1(key));
}

TEST_F(ShellTest, StartsOnTheSignInPageWithoutMenuOrAppBar)
{
    start();
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    EXPECT_EQ(app->windowTitle(), QStringLiteral("Halix"));
    EXPECT_FALSE(app->verticalMenu()->isVisible());
    EXPECT_FALSE(app->appBar()->isVisible());
}

// The sign-in card is 500 x 575 in a window wider than high; in a narrower one it takes the
// window's width and 625 of height, and it follows the window back.
TEST_F(ShellTest, TheSignInCardTakesTheWindowsWidthWhenTheWindowIsNarrow)
{
    // The cases run in order on one window, so each starts from the size the one before left. The
    // last, 1200 x 800, comes after a narrow one and checks the way back: the card must return
    // from 520 x 625 to 500 x 575.
    start();
    auto* card = find<QWidget>(QStringLiteral("loginCard"));
    ASSERT_TRUE(card);
    struct Case
    {
        QSize window;
        QSize card;
    };
    for (const Case& c : {Case{{1400, 860}, {500, 575}}, Case{{600, 900}, {600, 625}}, Case{{520, 1000}, {520, 625}},
                          Case{{1200, 800}, {500, 575}}}) {
        app->resize(c.window);
        // The wait covers the window's size as well as the card's, because a resize may take
        // effect some turns of the event loop later. The message gives the card's size when the
        // wait ends without a match.
        EXPECT_TRUE(waitUntil([&] { return app->size() == c.window && card->size() == c.card; }))
            << c.window.width() << "x" << c.window.height() << ": card " << card->width() << "x" << card->height();
    }
}

// The options row and the sign-in button are 450 wide in a wide window; in a narrow one they
// shrink to the card's width, inside its margins, with every option still shown.
TEST_F(ShellTest, TheSignInOptionsAndButtonShrinkWithANarrowWindow)
{
    start();
    auto* card = find<QWidget>(QStringLiteral("loginCard"));
    auto* options = find<QWidget>(QStringLiteral("loginOptions"));
    auto* button = find<QWidget>(QStringLiteral("signInButton"));
    ASSERT_TRUE(card && options && button);
    struct Case
    {
        QSize window;
        int width;
    };
    // The card has a margin of 25 on each side, so in a window 420 wide the row gets 420 - 2 * 25
    // = 370. The second case widens the same window and expects the full 450 again.
    for (const Case& c : {Case{{420, 800}, 420 - 2 * 25}, Case{{1280, 800}, 450}}) {
        app->resize(c.window);
        // This wait is fatal when it fails: the rectangles below mean nothing until the row has
        // its new width.
        ASSERT_TRUE(waitUntil([&] { return app->size() == c.window && options->width() == c.width; }))
            << c.window.width() << ": window " << app->width() << ", options " << options->width();
        for (QWidget* w : {options, button}) {
            // mapTo moves the widget's corner into the card's coordinates, where card->rect()
            // starts at 0, 0. The comparison therefore holds however deep the widget is nested.
            const QRect inCard(w->mapTo(card, QPoint(0, 0)), w->size());
            EXPECT_EQ(w->width(), c.width) << w->objectName().toStdString();
            EXPECT_TRUE(card->rect().contains(inCard)) << w->objectName().toStdString();
        }
        // The check box is measured against the row, not the card: a row that shrank without its
        // content following would have the right width and still cut the option off.
        auto* remember = find<QWidget>(QStringLiteral("rememberMe"));
        EXPECT_TRUE(options->rect().contains(QRect(remember->mapTo(options, QPoint(0, 0)), remember->size())));
    }
}

TEST_F(ShellTest, SiteAdministratorLandsOnTheSiteHomePageWithTheSampleCounts)
{
    start();
    signInAsSite(); // typed and clicked at once: the pending field reports are sent first

    auto* frame = app->pageWidget();
    EXPECT_TRUE(app->appBar()->isVisible());
    EXPECT_TRUE(app->verticalMenu()->isVisible());
    // Three users, each with a phone; two groups; five external numbers.
    EXPECT_EQ(texts(frame, QStringLiteral("homeLineText")),
              QStringList(
                  {line(3, "homepage.users_with_phone_assigned"), line(0, "homepage.users_without_phone_assigned.one"),
                   line(2, "homepage.user_groups"), line(5, "homepage.external_numbers"),
                   getTranslation(QStringLiteral("homepage.sip_domain")) + QStringLiteral("https://sip.demo.local")}));
    // The heading is cut to the width it has: whole once the page is laid out.
    const QStringList heading{QStringLiteral("Atelier Martin Paris")};
    EXPECT_TRUE(waitUntil([&] { return texts(frame, QStringLiteral("homeHeading")) == heading; }))
        << texts(frame, QStringLiteral("homeHeading")).join(QLatin1Char('|')).toStdString();
    // The last token request shows that what was typed reached the server. A field missing from
    // the body reads as an empty string and so fails the comparison.
    const auto token = server.lastRequestTo(FakeOperator::apiPath(QStringLiteral("public/getToken")));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->jsonBody().value("username", ""), "admin");
    EXPECT_EQ(token->jsonBody().value("password", ""), "demo");
}

TEST_F(ShellTest, SiteHomeCountsFollowTheDocument)
{
    start();
    signInAsSite();
    auto& store = container.get(accountConfigControllerProvider);
    // The stored document is copied, changed and published as a new one. Changing the stored one
    // in place would give the store no new value to announce.
    auto changed = std::make_shared<models::AccountConfig>(*store.value());
    // Without telRes the second user moves from one line to the other: 3 with a phone and 0
    // without become 2 and 1. The second line keeps its ".one" key, as 0 and 1 both take the
    // singular.
    changed->users.allUsers[1].telRes.clear();
    store.setValue(changed);
    // There is no wait between setValue and this reading, so the page has to update its lines
    // during the call. mid(0, 2) leaves the other three lines out.
    EXPECT_EQ(texts(app->pageWidget(), QStringLiteral("homeLineText")).mid(0, 2),
              QStringList({line(2, "homepage.users_with_phone_assigned"),
                           line(1, "homepage.users_without_phone_assigned.one")}));
}

TEST_F(ShellTest, SiteHomeUpdatesItsLinesInPlace)
{
    start();
    signInAsSite();
    QWidget* page = app->pageWidget();
    // A QPointer turns null when its label is destroyed. A page that rebuilt its labels would thus
    // differ from this list even if a new label took the address of an old one.
    QList<QPointer<QLabel>> before;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("homeLineText")))
        before.append(label);
    ASSERT_EQ(before.size(), 5);

    auto& store = container.get(accountConfigControllerProvider);
    auto changed = std::make_shared<models::AccountConfig>(*store.value());
    changed->groups.allGroups.clear();
    store.setValue(changed);

    // Both the page and its labels must survive the change: a new page would come with new labels,
    // and this line tells that case from a rebuild inside the same page.
    EXPECT_EQ(app->pageWidget(), page);
    QList<QPointer<QLabel>> after;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("homeLineText")))
        after.append(label);
    EXPECT_EQ(after, before) << "the same labels show the new counts";
    // Index 2 is the line of the groups, after the two lines about phones. With no group left it
    // goes from "2" and the plural key to "0" and the singular one.
    EXPECT_EQ(after[2]->text(), line(0, "homepage.user_groups.one"));
}

TEST_F(ShellTest, CompanyAdministratorLandsOnTheCompanyHomePageWithCountsByLevel)
{
    start();
    // A fatal assertion inside a helper returns from that helper alone, so the wrapper is what
    // stops the test when the sign-in fails.
    ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    QWidget* page = app->pageWidget();
    EXPECT_EQ(texts(page, QStringLiteral("homeKind")), QStringList{getTranslation(QStringLiteral("tree.admin"))});
    const QStringList heading{QStringLiteral("Demo Operator")};
    // The heading is waited for, as on the site's page, because its text may be shortened until
    // the layout has given it its width.
    EXPECT_TRUE(waitUntil([&] { return texts(page, QStringLiteral("homeHeading")) == heading; }))
        << texts(page, QStringLiteral("homeHeading")).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts(page, QStringLiteral("homeLineText")),
              QStringList({QStringLiteral("Sandbox : sbx-admin"), line(4, "users"), line(4, "devices"),
                           line(1, "tree.providers.one"), line(1, "tree.resellers.one"), line(1, "tree.clients.one"),
                           line(4, "tree.sites")}));
}

TEST_F(ShellTest, MissingUserOrPasswordAsksForTheMandatoryFields)
{
    start();
    // Nothing has been typed into the user and password fields at this point. The press must end
    // in the notification alone, without a token request.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("signInButton")), Qt::LeftButton);
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("validators.mandatory_fields")});
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/getToken"))).isEmpty());
}

TEST_F(ShellTest, EnterInThePasswordFieldSignsInWithTheSubmittedPassword)
{
    start();
    auto* user = find<QWidget>(QStringLiteral("userField"))->findChild<QLineEdit*>();
    auto* password = find<QWidget>(QStringLiteral("passwordField"))->findChild<QLineEdit*>();
    // The domain goes in through the controller, in a form where nothing else is filled. It is set
    // before the typing because a whole form is handed over, not a single field.
    LoginData form;
    form.domain = QString::fromLatin1(sample::kDomain);
    container.get(loginPageControllerProvider).set(form);
    QTest::keyClicks(user, QStringLiteral("admin"));
    QTest::keyClicks(password, QStringLiteral("demo"));
    // Return follows the last key at once, with no events run on purpose in between. The sign-in
    // has to use the password as it stands in the field, without waiting for a later report of it.
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
}

// Each test of this fixture starts on a signed-in site with an empty list of notifications. The
// tests can then wait for the list to fill and compare it whole, knowing that what it holds came
// from their own action.
class SignedInSiteTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        signInAsSite();
        notifications.clear();
    }
    QAbstractButton* footerButton(const char* name)
    {
        // The name belongs to a box in the footer, and the button to press is a child inside it.
        // Null comes back when the box or its button is not there, so a test that clicks the
        // result directly counts on the footer being built.
        QWidget* box = menu()->footer()->findChild<QWidget*>(QString::fromLatin1(name));
        return box ? box->findChild<QAbstractButton*>() : nullptr;
    }
    QString savePath() const { return FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")); }
    QString applyPath() const { return FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfigAndApply")); }
};

TEST_F(SignedInSiteTest, SaveAnsweredWithSuccessShowsTheSaveNotification)
{
    processEvents();
    ASSERT_TRUE(footerButton("saveButton"));
    footerButton("saveButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.save")});
    EXPECT_EQ(server.requestsTo(savePath()).size(), 1);
}

TEST_F(SignedInSiteTest, SaveAnsweredWithAWarningOpensTheFeedbackDialog)
{
    // The result is 200 and the alert still holds a warning. Such a save opens the dialog in place
    // of the success notification, which is why the notifications must stay empty below.
    json::Json answer = {{"result", 200},
                         {"message", "ok"},
                         {"alert", {{"warnings", {{{"message", "unused_group"}}}}, {"errors", json::Json::array()}}}};
    // The answer is put in place before the press, as the request leaves as soon as the button is
    // clicked.
    server.respondOnce("POST", savePath(), FakeResponse::json(answer));
    processEvents();
    footerButton("saveButton")->click();
    ASSERT_TRUE(waitUntil([&] { return app->findChild<QDialog*>(QStringLiteral("saveFeedbackDialog")); }));
    EXPECT_TRUE(notifications.keys().isEmpty());
}

TEST_F(SignedInSiteTest, SaveWhoseRequestFailsWritesTheLineAndTheGenericError)
{
    server.respondOnce("POST", savePath(), FakeResponse::error(500, QStringLiteral("down")));
    processEvents();
    footerButton("saveButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error")});
    // The failure leaves two traces: a notification with a general key for the user, and this line
    // on the console. The text given here is just the line's fixed beginning.
    EXPECT_TRUE(console.contains(QStringLiteral("Erreur lors de la sauvegarde : ")));
}

TEST_F(SignedInSiteTest, SaveAndApplyAsksForConfirmationFirst)
{
    processEvents();
    footerButton("saveAndApplyButton")->click();
    auto* dialog = app->findChild<QDialog*>(QStringLiteral("saveAndApplyDialog"));
    ASSERT_TRUE(dialog);
    // Events run before the check so that a request sent too early, by the first button instead of
    // the confirmation, would have time to reach the server and be counted.
    processEvents();
    EXPECT_TRUE(server.requestsTo(applyPath()).isEmpty());

    dialog->findChild<QAbstractButton*>(QStringLiteral("confirmSaveAndApply"))->click();
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.save_apply")});
    EXPECT_EQ(server.requestsTo(applyPath()).size(), 1);
    // Applying is a request of its own that also saves: the confirmation must not send a plain
    // save beside it.
    EXPECT_TRUE(server.requestsTo(savePath()).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !app->findChild<QDialog*>(QStringLiteral("saveAndApplyDialog")); }));
}

TEST_F(SignedInSiteTest, SaveAndApplyThatFailsKeepsTheConfirmationOpen)
{
    server.respondOnce("POST", applyPath(), FakeResponse::error(500, QStringLiteral("down")));
    processEvents();
    footerButton("saveAndApplyButton")->click();
    auto* dialog = app->findChild<QDialog*>(QStringLiteral("saveAndApplyDialog"));
    ASSERT_TRUE(dialog);
    dialog->findChild<QAbstractButton*>(QStringLiteral("confirmSaveAndApply"))->click();
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error")});
    EXPECT_TRUE(console.contains(QStringLiteral("Erreur lors du sauvegarde & applique : ")));
    // A dialog closed by the failure might be removed some events later. Running them first keeps
    // the next check from finding a dialog that is already on its way out.
    processEvents();
    EXPECT_TRUE(app->findChild<QDialog*>(QStringLiteral("saveAndApplyDialog")));
}

TEST_F(SignedInSiteTest, TheAppBarCogOpensThePreferencesOverTheWindow)
{
    processEvents();
    ASSERT_TRUE(app->appBar()->preferencesButton());
    ASSERT_TRUE(app->appBar()->preferencesButton()->isEnabled());
    QTest::mouseClick(app->appBar()->preferencesButton(), Qt::LeftButton);
    auto* dialog = app->findChild<ui::PreferencesManager*>(QStringLiteral("preferencesDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    EXPECT_EQ(dialog->languagePicker()->language(), Language::fr);
    dialog->close();
    // The dialog may be destroyed after close() returns, by the event loop, so its absence is
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return !app->findChild<ui::PreferencesManager*>(); }));
}

// An alert whose key the tables do not hold shows that key with its params; a dialplan alert
// names the module type as the editor does, in the interface's language.
TEST_F(SignedInSiteTest, AnAlertShowsItsParamsAndNamesTheModuleAsTheEditorDoes)
{
    struct Case
    {
        const char* message;
        QStringList params;
        QString line;
    };
    // In the first case $1 becomes "T1" and $2 becomes "sip.example". In the second, "Day Night"
    // is a module type, so the line carries its translated name, while "Accueil", the dialplan's
    // own name, is shown unchanged.
    const Case cases[] = {
        {"Trunk_$1_refused_by_$2", {"T1", "sip.example"}, QStringLiteral("- Trunk_T1_refused_by_sip.example")},
        {"Dialplan_$1_component_$2_not_linked",
         {"Accueil", "Day Night"},
         QStringLiteral("- Dialplan_Accueil_component_%1_not_linked")
             .arg(getTranslation(QStringLiteral("dialplans.modules.day_night")))},
    };
    for (const Case& c : cases) {
        json::Json params = json::Json::array();
        for (const QString& param : c.params)
            params.push_back(param.toStdString());
        // The failure is stated in the body, by the result 500 and one error. The dialog must then
        // list exactly one line, as the warnings are empty.
        const json::Json answer = {
            {"result", 500},
            {"message", "ko"},
            {"alert", {{"errors", {{{"message", c.message}, {"params", params}}}}, {"warnings", json::Json::array()}}}};
        server.respondOnce("POST", savePath(), FakeResponse::json(answer));
        processEvents();
        footerButton("saveButton")->click();
        QPointer<QDialog> dialog;
        ASSERT_TRUE(waitUntil([&] {
            dialog = app->findChild<QDialog*>(QStringLiteral("saveFeedbackDialog"));
            return !dialog.isNull();
        })) << c.message;
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), c.line);
        dialog->close();
        // The dialog must be gone before the next round. findChild looks it up by name and could
        // otherwise return this one, with the previous case's line in it.
        ASSERT_TRUE(waitUntil([&] { return !app->findChild<QDialog*>(QStringLiteral("saveFeedbackDialog")); }));
    }
}

// The save buttons send one request per press: pressed again while the answer is held back,
// they send nothing, and they come back with the answer.
TEST_F(SignedInSiteTest, ASecondPressDuringASaveSendsNothing)
{
    struct Case
    {
        const char* name;
        bool apply;
    };
    for (const Case& c : {Case{"save", false}, Case{"save and apply", true}}) {
        const QString path = c.apply ? applyPath() : savePath();
        // The answer is delayed so that the presses below fall while the first request is still
        // open. With an immediate answer the button could be enabled again before the second
        // press.
        server.delay("POST", path, 400, 1);
        processEvents();
        QAbstractButton* button = nullptr;
        // For save and apply the button under test is the one in the confirmation dialog. The
        // footer's press only opens that dialog and sends nothing.
        if (c.apply) {
            footerButton("saveAndApplyButton")->click();
            auto* dialog = app->findChild<QDialog*>(QStringLiteral("saveAndApplyDialog"));
            ASSERT_TRUE(dialog) << c.name;
            button = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmSaveAndApply"));
        } else {
            button = footerButton("saveButton");
        }
        ASSERT_TRUE(button) << c.name;
        // The confirmation button belongs to a dialog that goes away after a successful save, so
        // it is held by a QPointer. For the same reason its return to the enabled state is checked
        // for the plain save alone.
        QPointer<QAbstractButton> pressed(button);
        pressed->click();
        // Once the request has reached the server, the save is known to be under way, and the
        // disabled state and the extra presses are tested at the right moment.
        ASSERT_TRUE(server.waitForRequests(path, 1)) << c.name;
        EXPECT_FALSE(pressed->isEnabled()) << c.name;
        // The second press is tried both ways, by click() and by a real mouse event. Qt ignores
        // both on a disabled button.
        pressed->click();
        QTest::mouseClick(pressed, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); })) << c.name;
        processEvents();
        EXPECT_EQ(server.requestsTo(path).size(), 1) << c.name;
        if (!c.apply) {
            EXPECT_TRUE(pressed->isEnabled()) << c.name;
        }
        // The list is emptied for the next round, whose wait would otherwise end at once on this
        // round's notification.
        notifications.clear();
    }
}

TEST_F(SignedInSiteTest, SignOutOfTheOnlySessionShowsTheSignInPage)
{
    processEvents();
    footerButton("logoutButton")->click();
    processEvents();
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    // The menu may be gone or merely hidden after the sign-out; both satisfy this check.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("verticalMenu")) &&
                 find<QWidget>(QStringLiteral("verticalMenu"))->isVisible());
}

// Nobody at the machine signs straight back in: the sign-in form comes back without the password,
// the rest of what was typed kept.
TEST_F(SignedInSiteTest, SignOutLeavesTheSignInFormWithoutThePassword)
{
    processEvents();
    footerButton("logoutButton")->click();
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kLoginPageId; }));
    processEvents();
    const LoginData form = container.get(loginPageControllerProvider).get();
    // The password must be unset in the form's data, not set to an empty text. The field on screen
    // is checked separately, since it could still show the old characters.
    EXPECT_FALSE(form.password.has_value());
    EXPECT_EQ(form.user, QString::fromLatin1(sample::kSiteUser));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("passwordField"))->findChild<QLineEdit*>()->text().isEmpty());
    EXPECT_EQ(find<QWidget>(QStringLiteral("userField"))->findChild<QLineEdit*>()->text(),
              QString::fromLatin1(sample::kSiteUser));
    // Signing in for the fixture has already sent a token request, so the count is compared with
    // its value before the press and not with zero.
    const qsizetype sent = server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/getToken"))).size();
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("signInButton")), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/getToken"))).size(), sent);
    EXPECT_TRUE(login().get().isEmpty());
}

// The sign-in form typed in by hand with the sample site's account, its sign-in held.
class SignInFormTest : public ShellTest
{
protected:
    const QString getToken = FakeOperator::apiPath(QStringLiteral("public/getToken"));

    // Returns the password field.
    QLineEdit* fillTheFormAndHoldItsSignIn()
    {
        start();
        // The hold is set before anything is typed. The sign-in then stays open until the test
        // calls releaseHeld(), which leaves a known period in which to press again.
        server.hold("POST", getToken);
        auto* domain = find<QWidget>(QStringLiteral("domainField"))->findChild<QLineEdit*>();
        auto* user = find<QWidget>(QStringLiteral("userField"))->findChild<QLineEdit*>();
        auto* password = find<QWidget>(QStringLiteral("passwordField"))->findChild<QLineEdit*>();
        // keyClicks adds to the text already in a field, so the domain is emptied first in case
        // the form proposes one.
        domain->clear();
        QTest::keyClicks(domain, QString::fromLatin1(sample::kDomain));
        QTest::keyClicks(user, QString::fromLatin1(sample::kSiteUser));
        QTest::keyClicks(password, QString::fromLatin1(sample::kSitePassword));
        return password;
    }
};

// Return, then a click while that sign-in still waits for its answer: one request.
TEST_F(SignInFormTest, ReturnThenAClickSendsOneSignIn)
{
    QLineEdit* password = fillTheFormAndHoldItsSignIn();
    QTest::keyClick(password, Qt::Key_Return);
    // The first request must have arrived before the click and the second Return; they then surely
    // fall during a sign-in.
    ASSERT_TRUE(server.waitForRequests(getToken));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("signInButton")), Qt::LeftButton);
    QTest::keyClick(password, Qt::Key_Return);
    // An extra request would need some events to leave and arrive. They run while the answer is
    // still held, so the first sign-in cannot have ended yet.
    processEvents(50);
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
    // The page can show before the sign-in has ended, so both are waited for before the requests
    // are counted.
    ASSERT_TRUE(waitUntil([&] { return !login().isSigningIn(); }));
    EXPECT_EQ(server.requestsTo(getToken).size(), 1);
}

// Return pressed once with the focus somewhere in the filled sign-in form: the check box, the
// button and the password field sign in, once; the domain and user name fields move on.
struct ReturnInTheForm
{
    const char* name;
    const char* widget; // object name of the widget with the focus
    int signIns;
};

// GoogleTest uses this operator to print the parameter; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const ReturnInTheForm& c)
{
    return os << c.name;
}

class ReturnInTheSignInForm : public SignInFormTest, public testing::WithParamInterface<ReturnInTheForm>
{
};

TEST_P(ReturnInTheSignInForm, SignsInOncePerPress)
{
    const ReturnInTheForm& c = GetParam();
    fillTheFormAndHoldItsSignIn();
    QWidget* target = find<QWidget>(QString::fromLatin1(c.widget));
    // For the fields, the named widget wraps a line edit, and the keys must go to that inner one.
    // The check box and the button have none and take the focus themselves.
    if (auto* edit = target->findChild<QLineEdit*>())
        target = edit;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    // Where no sign-in is expected there is no request to wait for. The events run below give a
    // wrong one the time to appear.
    if (c.signIns > 0) {
        ASSERT_TRUE(server.waitForRequests(getToken));
    }
    processEvents(50);
    EXPECT_EQ(server.requestsTo(getToken).size(), c.signIns);
    server.releaseHeld();
    if (c.signIns > 0) {
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
        ASSERT_TRUE(waitUntil([&] { return !login().isSigningIn(); }));
        // The count is taken again after the answer: a press that had been kept back and sent once
        // the first sign-in ended would make it 2.
        EXPECT_EQ(server.requestsTo(getToken).size(), c.signIns);
    }
}

// The names become part of the test names, which is why they hold just letters and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReturnInTheSignInForm,
                         testing::Values(ReturnInTheForm{"remember_me_box", "rememberMe", 1},
                                         ReturnInTheForm{"sign_in_button", "signInButton", 1},
                                         ReturnInTheForm{"password_field", "passwordField", 1},
                                         ReturnInTheForm{"domain_field", "domainField", 0},
                                         ReturnInTheForm{"user_field", "userField", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sign-in that fails frees the button at once: the next press sends again.
TEST_F(ShellTest, AFailedSignInLetsTheNextPressSignIn)
{
    start();
    const QString getToken = FakeOperator::apiPath(QStringLiteral("public/getToken"));
    signInByHand(sample::kSiteUser, "wrong");
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    // The notification may come before the sign-in is over, and a press made while it still runs
    // is dropped. The second attempt therefore waits for the flag to fall.
    ASSERT_TRUE(waitUntil([&] { return !login().isSigningInByHand(); }));
    signInByHand(sample::kSiteUser, sample::kSitePassword);
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
    // One request for the wrong password and one for the right one.
    EXPECT_EQ(server.requestsTo(getToken).size(), 2);
}

// A site whose loads fail opens no session and says so once, whichever load failed and however
// it was refused, on a sign-in as on a site opened from the company tree; the page stays, and a
// sign-in form keeps the typed domain and user.
struct RefusedSiteLoad
{
    const char* name;
    // The path below the API's root; the test passes it through apiPath before giving it to the
    // server.
    const char* path;
    bool unreadable; // a 200 whose body the reader refuses; otherwise a 500
    bool fromTree;
};

class RefusedSiteLoads : public ShellTest, public testing::WithParamInterface<RefusedSiteLoad>
{
};

TEST_P(RefusedSiteLoads, ShowOneAuthenticationErrorAndOpenNoSite)
{
    const RefusedSiteLoad& c = GetParam();
    start();
    if (c.fromTree) {
        signInByHand(sample::kCompanyUser, sample::kCompanyPassword);
        // The company's sign-in must be completely over before the refusal is set up. The waits
        // and the state checked later then concern the opening of the site alone.
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kCompanyHomePageId && !login().isSigningIn(); }));
    }
    const QString before = shownPageId();
    // The unreadable body "[]" is valid JSON with the right content type, so it passes as an
    // answer and is refused for its shape: an array stands where the reader needs something else.
    server.respond("GET", FakeOperator::apiPath(QString::fromLatin1(c.path)),
                   c.unreadable ? FakeResponse::text(200, "[]", "application/json") : FakeResponse::text(500, "boom"));
    processEvents();
    notifications.clear();
    if (c.fromTree)
        runTask(login().pickSiteAndInitPbx(login().companyState()->token, QString::fromLatin1(sample::kSiteSandbox)));
    else
        signInByHand(sample::kSiteUser, sample::kSitePassword);
    ASSERT_TRUE(waitFor([&] { return !notifications.keys().isEmpty() && !login().isSigningIn(); },
                        "a notification and the end of the site loads"));
    // A second error from another load of the same site could follow the first. These events let
    // it arrive, so that the exact list below proves there is one notification.
    processEvents(5);

    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error.authentication")});
    EXPECT_FALSE(login().isSiteLoggedIn());
    // A company session that was open before must survive the failed opening of its site, and a
    // failed direct sign-in must not create one. Both expectations equal fromTree.
    EXPECT_EQ(login().isCompanyLoggedIn(), c.fromTree);
    EXPECT_EQ(shownPageId(), before);
    if (!c.fromTree) {
        const LoginData form = container.get(loginPageControllerProvider).get();
        EXPECT_EQ(form.domain, QString::fromLatin1(sample::kDomain));
        EXPECT_EQ(form.user, QString::fromLatin1(sample::kSiteUser));
        EXPECT_EQ(find<QWidget>(QStringLiteral("domainField"))->findChild<QLineEdit*>()->text(),
                  QString::fromLatin1(sample::kDomain));
        EXPECT_EQ(find<QWidget>(QStringLiteral("userField"))->findChild<QLineEdit*>()->text(),
                  QString::fromLatin1(sample::kSiteUser));
    }
}

// Three loads, each refused in two ways and reached by two routes, make the twelve cases: 3 * 2 *
// 2.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSiteLoads,
    testing::Values(RefusedSiteLoad{"configuration_500", "pbx/getPbxConfig/0", false, false},
                    RefusedSiteLoad{"configuration_unreadable", "pbx/getPbxConfig/0", true, false},
                    RefusedSiteLoad{"parameters_500", "pbx/getPbxParams", false, false},
                    RefusedSiteLoad{"parameters_unreadable", "pbx/getPbxParams", true, false},
                    RefusedSiteLoad{"external_numbers_500", "pbx/getPbxSdas", false, false},
                    RefusedSiteLoad{"external_numbers_unreadable", "pbx/getPbxSdas", true, false},
                    RefusedSiteLoad{"configuration_500_from_the_tree", "pbx/getPbxConfig/0", false, true},
                    RefusedSiteLoad{"configuration_unreadable_from_the_tree", "pbx/getPbxConfig/0", true, true},
                    RefusedSiteLoad{"parameters_500_from_the_tree", "pbx/getPbxParams", false, true},
                    RefusedSiteLoad{"parameters_unreadable_from_the_tree", "pbx/getPbxParams", true, true},
                    RefusedSiteLoad{"external_numbers_500_from_the_tree", "pbx/getPbxSdas", false, true},
                    RefusedSiteLoad{"external_numbers_unreadable_from_the_tree", "pbx/getPbxSdas", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, SignOutOfACompanyPlusSiteSessionShowsTheCompanyPage)
{
    start();
    ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    runTask(login().pickSiteAndInitPbx(login().companyState()->token, QString::fromLatin1(sample::kSiteSandbox)));
    // The site must be logged in and its loads finished before the sign-out, so that the press
    // ends a complete session and not one still opening.
    ASSERT_TRUE(waitUntil([&] { return login().isSiteLoggedIn() && !login().isSigningIn(); }));
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
    processEvents();

    // One press closes the site and leaves the company session under it open. The menu therefore
    // stays visible, unlike after the sign-out of a lone site session.
    menu()->footer()->findChild<QWidget*>(QStringLiteral("logoutButton"))->findChild<QAbstractButton*>()->click();
    processEvents();
    EXPECT_TRUE(login().isCompanyLoggedIn());
    EXPECT_FALSE(login().isSiteLoggedIn());
    EXPECT_EQ(shownTitle(), QStringLiteral("shared.company"));
    EXPECT_TRUE(app->verticalMenu()->isVisible());
}

} // namespace
} // namespace halix::test
