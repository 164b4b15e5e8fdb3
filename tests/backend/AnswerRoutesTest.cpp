// The list and tree answers, and the replies of uploads, of every route that reads one: each is
// read into records on a worker thread, and one that opens with no object (or no array where one is
// expected) is refused at its first byte with a clear error, the last good state kept.
#include "BackendFixture.h"

#include "controllers/LogoController.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "controllers/site/ContactsController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "controllers/site/users/InseeController.h"
#include "controllers/velmira/AIController.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/directory/ContactDetail.h"
#include "support/HostileFiles.h"
#include "support/ScriptedFileDialogs.h"
#include "utils/FileDialogs.h"
#include "utils/FreedMemory.h"

#include <QThreadPool>

namespace halix::test::answer_routes {
namespace {

// 8 << 20 is 8388608 bytes, the size of both kinds of wrong answer below.
constexpr qsizetype kWrongOpeningBytes = 8 << 20;

// Megabytes of spaces, with no value after them.
FakeResponse spaces(int status)
{
    return FakeResponse::text(status, QByteArray(kWrongOpeningBytes, ' '), "application/json");
}

// Megabytes of an array of zeros, where an object is expected.
FakeResponse arrayOfZeros(int status)
{
    QByteArray body = QByteArray("0,").repeated(kWrongOpeningBytes / 2);
    body.front() = '[';
    body.back() = ']';
    return FakeResponse::text(status, body, "application/json");
}

// What the callbacks of a row share: references to the fixture's objects, and the things a row
// creates while it runs. The table itself is static and constant, so whatever a run changes has to
// live here.
struct Env
{
    FakeOperator& server;
    state::Container& container;
    LoginController& login;
    NotificationRecorder& notifications;
    QString records;                           // what the last call gave, when it sets no state
    std::vector<std::shared_ptr<void>> kept{}; // widgets, files and settings that live for the row
    // Declared last and so destroyed first: the subscriptions end before the widgets and files in
    // kept are released.
    std::vector<state::Subscription> observed{};
};

// Follows a holder that loads once observed, until its first load ended.
template <class Holder> void observe(Env& env, Holder& holder)
{
    // The empty callback is enough, because listening is what starts the load. The subscription is
    // stored so that it outlasts this function.
    env.observed.push_back(holder.listen([] {}));
    // A failed ASSERT returns from this helper alone, so a caller that goes on to use the loaded
    // value has to wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(waitUntil([&] { return !holder.get().loading; }));
}

// A chosen picture, read by the upload of an image.
void choosePicture(Env& env)
{
    auto files = std::make_shared<HostileFiles>();
    auto dialogs = std::make_shared<ScriptedFileDialogs>();
    dialogs->chosenFile = files->image(QStringLiteral("picture.png"), 40, 40);
    env.container.get(fileDialogsProvider).set(dialogs);
    // The picture is read later, when the row's upload runs, so the object that made it is kept
    // until the row ends.
    env.kept.push_back(files);
}

// The photo form of the first contact, a picture chosen.
void editContact(Env& env)
{
    auto& contacts = env.container.get(contactsControllerProvider);
    // The list has to be loaded before its first contact is taken below.
    ASSERT_NO_FATAL_FAILURE(observe(env, contacts));
    choosePicture(env);
    auto& selection = env.container.get(contactsSelectionControllerProvider);
    env.observed.push_back(selection.listen([] {}));
    selection.selectContact(contacts.get().value->at(0));
    // Pushed after the files of choosePicture, because kept() takes the last entry as the widget.
    env.kept.push_back(std::make_shared<ui::ContactDetail>(ui::PageContext{&env.container, {}}));
}

// The state the refused upload of a picture leaves: the notification shown.
QString notified(Env& env)
{
    // The rows using this clear the recorder before each upload, so the text holds the keys of one
    // upload. Equal text after both uploads then means that an unreadable refusal shows the same
    // notification as a readable one.
    return env.notifications.keys().join(QLatin1Char(','));
}

// The widget a row's upload starts from, kept by the row.
template <class Widget> Widget& kept(Env& env)
{
    // The cast is not checked: the arrange step must push the object of type Widget last, after
    // the files it depends on. The reference stays valid when the temporary pointer goes, since
    // env.kept still owns the object.
    return *std::static_pointer_cast<Widget>(env.kept.back());
}

// One row of the table, whose read step the test runs twice: with a good or at least readable
// answer, then with the hostile one. arrange and good may be empty; read, held and hostile are
// called without a check and must be set.
struct AnswerRoute
{
    const char* name;
    QByteArray method;
    QString path;                       // the route whose answer is read
    bool company;                       // signed in as the company administrator, else as the site's
    std::function<void(Env&)> arrange;  // what else the call needs
    std::function<FakeResponse()> good; // the first answer; none: the service's own
    std::function<QCoro::Task<>(Env&)> read;
    std::function<QString(Env&)> held; // what the call leaves, as text
    QString shown;                     // what the first answer's records show: in held() or on the console
    std::function<FakeResponse()> hostile;
    QString refusal; // the clear error: the call's failure or a console line
};

// gtest prints the parameter of a failed case through this; without it the message would show the
// raw bytes of the row.
std::ostream& operator<<(std::ostream& os, const AnswerRoute& row)
{
    return os << row.name;
}

// Built on the first call. The callbacks capture nothing and reach the test's objects through the
// Env they are given, so gtest can copy the rows freely and no row carries state into another.
const std::vector<AnswerRoute>& routes()
{
    static const std::vector<AnswerRoute> table{
        {"company_tree", "GET", api("admin/getTreeWithCount"), true, nullptr, nullptr,
         [](Env& e) {
             // This row has no direct call for the tree: signing in again with the tokens of the
             // open session is what makes it be requested.
             const CompanyLoggedInState company = *e.login.companyState();
             return e.login.loginWithToken({company.token, company.refreshToken, company.tokenType, company.isClient},
                                           false);
         },
         [](Env& e) {
             // The label and the number of children together, so that a tree that kept its name
             // but lost its nodes would differ in the last comparison. A tree without a list of
             // children counts as 0.
             const TreeChild& tree = e.container.get(treeControllerProvider).value();
             return tree.label +
                    QStringLiteral(": %1 nodes below").arg(tree.children.value_or(QList<TreeChild>()).size());
         },
         QStringLiteral("Demo Operator"), [] { return arrayOfZeros(200); },
         QStringLiteral("APIUtils (admin/getTreeWithCount): the answer is not a JSON object")},
        {"site_numbers", "GET", api("pbx/getPbxSdas"), false, nullptr, nullptr,
         [](Env& e) -> QCoro::Task<> {
             const models::AdminConfig params = co_await e.login.initPbxParams(e.login.siteState()->token);
             // Cleared after the await and not before: when the call throws, this line is not
             // reached and records still holds the numbers of the first call, which the test
             // compares at the end.
             e.records.clear();
             for (const models::SDA& number : params.allSda)
                 e.records += number.number + QLatin1Char(' ');
         },
         [](Env& e) { return e.records; }, QStringLiteral("0140000010"), [] { return spaces(200); },
         QStringLiteral("APIUtils (pbx/getPbxSdas): the answer is not a JSON object")},
        {"contacts", "GET", api("contact/getAllContact"), false,
         [](Env& e) { observe(e, e.container.get(contactsControllerProvider)); }, nullptr,
         [](Env& e) { return e.container.get(contactsControllerProvider).refresh(); },
         [](Env& e) {
             // A comma follows each name, the last one too, which is why the expected text is
             // "Martin,Durand," with a comma at its end.
             QString names;
             for (const models::Contact& contact : e.container.get(contactsControllerProvider).get().value.value())
                 names += contact.name + QLatin1Char(',');
             return names;
         },
         QStringLiteral("Martin,Durand,"), [] { return arrayOfZeros(200); },
         QStringLiteral("APIUtils (contact/getAllContact): the answer is not a JSON object")},
        {"music_list", "GET", api("pbx/getMusicList"), false,
         [](Env& e) { observe(e, e.container.get(musicControllerProvider)); }, nullptr,
         [](Env& e) { return e.container.get(musicControllerProvider).refreshMusics(); },
         [](Env& e) {
             // Built from the controller's state on each call, not from a saved copy, so it shows
             // whether the refused refresh left the earlier list in place.
             QString names;
             for (const models::OrvoMusic& music : e.container.get(musicControllerProvider).get().value.value())
                 names += music.name + QLatin1Char(',');
             return names;
         },
         QStringLiteral("welcome.mp3"), [] { return arrayOfZeros(200); },
         QStringLiteral("APIUtils (pbx/getMusicList): the answer is not a JSON object")},
        {"driver_catalogue", "GET", api("admin/getDriverList"), false, nullptr, nullptr,
         [](Env& e) -> QCoro::Task<> {
             // The drivers come back as a value, so their names go into records for held to
             // return. The refusal expected below names the address with its query, while the
             // row's path leaves the query out.
             const QList<models::DriverDataResume> drivers =
                 co_await e.container.get(driversResumeControllerProvider).fetchDriver();
             e.records.clear();
             for (const models::DriverDataResume& driver : drivers)
                 e.records += driver.name + QLatin1Char(',');
         },
         [](Env& e) { return e.records; }, QStringLiteral("Yealink T54W"), [] { return arrayOfZeros(200); },
         QStringLiteral("APIUtils (admin/getDriverList?withimgs=yes): the answer is not a JSON object")},
        {"numbers_of_a_company_site", "GET", api("admin/getPbxSdas/") + sample::kSiteSandbox, true, nullptr, nullptr,
         [](Env& e) -> QCoro::Task<> {
             auto loading = e.container.get(treeDataControllerProvider).loadData(sample::kSiteSandbox, true);
             const TreeChildData data = co_await std::move(loading);
             // Assigned in one step, so no clear is needed; a throw from the await above skips it
             // and keeps the earlier numbers.
             e.records = data.sdas.join(QLatin1Char(' '));
         },
         [](Env& e) { return e.records; }, QStringLiteral("0140000010"), [] { return spaces(200); },
         QStringLiteral("APIUtils (admin/getPbxSdas/sbx-site-paris): the answer is not a JSON object")},
        {"communes", "GET", QStringLiteral("/communes/"), false,
         [](Env& e) {
             // Points the commune lookup at the fake server. The setting sits in kept because it
             // has to last through both reads of the row, not just through this step.
             e.kept.push_back(std::make_shared<ScopedEnv>("HALIX_COMMUNE_URL", e.server.baseUrl().toString().toUtf8()));
             // There is no load to wait for here: the list is filled by loadData in the read step.
             e.observed.push_back(e.container.get(inseeControllerProvider).listen([] {}));
         },
         nullptr,
         [](Env& e) -> QCoro::Task<> { co_await e.container.get(inseeControllerProvider).loadData("Saint", ""); },
         [](Env& e) {
             QString names;
             for (const models::InseeData& commune : e.container.get(inseeControllerProvider).get())
                 names += commune.toString() + QLatin1Char(',');
             return names;
         },
         QStringLiteral("Saint-Denis (93066)"), [] { return spaces(200); },
         QStringLiteral("APIUtils (communes/?nom=Saint): the answer is not a JSON array")},
        // ---- the replies of uploads
        {"company_logo", "POST", api("custom/setLogo"), false,
         [](Env& e) { observe(e, e.container.get(logoControllerProvider)); },
         [] {
             // The first answer is a refusal too, but one with a readable reason. Its text is
             // therefore looked for on the console, while held gives the logo that was there
             // before the upload.
             return FakeResponse::json({{"error", "file too big"}}, 413);
         },
         [](Env& e) -> QCoro::Task<> {
             co_await e.container.get(logoControllerProvider).uploadLogo(QByteArray("png"), QStringLiteral("logo.png"));
         },
         [](Env& e) {
             // Neither upload is accepted, so the logo must be the same after both. Base64 turns
             // its bytes into text that can be compared and printed.
             return QString::fromLatin1(e.container.get(logoControllerProvider).get().value.value().bytes.toBase64());
         },
         QStringLiteral("file too big"), [] { return arrayOfZeros(500); },
         QStringLiteral("Preferences - Edit Image error the answer is not a JSON object")},
        {"node_logo", "POST", api("custom/setSandboxLogo/") + sample::kSiteSandbox, true,
         [](Env& e) {
             // Has to run before the tab is pushed, since it adds to kept as well and the read
             // step takes the last entry as the tab.
             choosePicture(e);
             TreeChild node;
             // The same sandbox ends the row's path, so the tab's upload reaches the route whose
             // answer is replaced.
             node.sandbox = QString::fromLatin1(sample::kSiteSandbox);
             node.type = 4;
             e.kept.push_back(std::make_shared<ui::TreeGeneralTab>(nullptr, ui::PageContext{&e.container, {}}, node));
         },
         [] {
             return FakeResponse::json({{"error", "logo refused"}}, 400);
         },
         [](Env& e) {
             // Without this the second upload would add its key to that of the first, and held
             // would give two keys where the earlier text has one.
             e.notifications.clear();
             return kept<ui::TreeGeneralTab>(e).uploadLogo();
         },
         notified, QStringLiteral("logo refused"), [] { return arrayOfZeros(400); },
         QStringLiteral("Edit Image error the answer is not a JSON object")},
        {"contact_photo_refused", "POST", api("contact/setContactPhoto"), false, editContact,
         [] {
             return FakeResponse::json({{"error", "photo refused"}}, 400);
         },
         [](Env& e) {
             // Cleared for the same reason as in the node_logo row: held must show the keys of
             // this upload alone.
             e.notifications.clear();
             return kept<ui::ContactDetail>(e).uploadPhoto();
         },
         notified, QStringLiteral("photo refused"), [] { return spaces(400); },
         QStringLiteral("ContactsPage - Details - Edit Image error the answer is not a JSON object")},
        {"contact_photo_accepted", "POST", api("contact/setContactPhoto"), false, editContact,
         [] {
             // Unlike in the upload rows above, the first upload is accepted here, so the expected
             // text is found in the selected contact and not on the console.
             return FakeResponse::json({{"message", "photo-reference-7"}});
         },
         [](Env& e) { return kept<ui::ContactDetail>(e).uploadPhoto(); },
         [](Env& e) {
             // Must still be "photo-reference-7" after the unreadable answer, which comes with
             // status 200 and so is refused for its body alone. A contact without a photo reads as
             // empty text.
             return e.container.get(contactsSelectionControllerProvider).get().value().photoURL.value_or(QString());
         },
         QStringLiteral("photo-reference-7"), [] { return arrayOfZeros(200); },
         QStringLiteral("ContactsPage - Details - Edit Image error the answer is not a JSON object")},
        {"transcription", "GET", api("velmira/transcribeAudio"), false,
         [](Env& e) {
             auto files = std::make_shared<HostileFiles>();
             e.kept.push_back(files);
             // The path is pushed after the files object, so that kept<QString>() finds it as the
             // last entry while the object that made the file stays alive.
             e.kept.push_back(std::make_shared<QString>(files->withBytes(QStringLiteral("request.wav"), "RIFF")));
         },
         [] {
             return FakeResponse::json({{"message", "bonjour"}});
         },
         [](Env& e) -> QCoro::Task<> {
             // If the await throws, the assignment does not happen and records keeps "bonjour".
             e.records = co_await e.container.get(aIControllerProvider).speechToText(kept<QString>(e));
         },
         [](Env& e) { return e.records; }, QStringLiteral("bonjour"), [] { return arrayOfZeros(200); },
         QStringLiteral("SpeechToText error: the answer is not JSON")},
    };
    return table;
}

class AnswerRoutes : public BackendTest, public testing::WithParamInterface<AnswerRoute>
{
protected:
    // Waits until the loads a step started ended, and the worker threads with them.
    void settle()
    {
        // The tasks are waited for first, then the pool: a task that is still running could hand
        // more work to a pool already found idle.
        ASSERT_TRUE(waitUntil([] { return detachedTasksRunning() == 0; }));
        QThreadPool::globalInstance()->waitForDone();
    }
};

} // namespace

// Runs the row's read step twice in one session. The first pass checks that the answer was read
// off the interface thread and that its content arrived; the second gives the hostile answer and
// checks both the error text and that the held text has not changed.
TEST_P(AnswerRoutes, AreReadOnAWorkerAndRefusedAtTheirFirstByte)
{
    const AnswerRoute& row = GetParam();
    Env env{server, container, login(), notifications, {}};
    if (row.company) {
        ASSERT_NO_FATAL_FAILURE(signIn(sample::kCompanyUser, sample::kCompanyPassword));
    } else {
        ASSERT_NO_FATAL_FAILURE(signIn(sample::kSiteUser, sample::kSitePassword));
    }
    ASSERT_TRUE(row.company ? login().isCompanyLoggedIn() : login().isSiteLoggedIn());
    if (row.arrange) {
        ASSERT_NO_FATAL_FAILURE(row.arrange(env));
    }
    // Loads begun by the sign-in or the arrange step must end first. One still under way could use
    // up the one-time answer registered next, or raise the count taken below.
    ASSERT_NO_FATAL_FAILURE(settle());

    if (row.good)
        server.respondOnce(row.method, row.path, row.good());
    // Taken after settling and just before the read, so that a rise belongs to this call.
    const int givenBack = FreedMemory::givenBackCount();
    failureOf(row.read(env)); // a refused upload fails
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_GT(FreedMemory::givenBackCount(), givenBack) << "the answer was read on the interface thread";
    const QString before = row.held(env);
    // Rows that keep records show the text in held; uploads refused with a readable reason show it
    // on the console, as "file too big" does for company_logo.
    EXPECT_TRUE(before.contains(row.shown) || console.contains(row.shown)) << before.toStdString();

    server.respondOnce(row.method, row.path, row.hostile());
    // A capture begun here holds the lines of the second call, so a message left from the first
    // cannot satisfy the check.
    ConsoleCapture lines;
    const std::optional<QString> failure = failureOf(row.read(env));
    ASSERT_NO_FATAL_FAILURE(settle());
    // The refusal may arrive as the failure of the call or as a console line, depending on whether
    // the code under test passes the error on or logs it; either one counts.
    EXPECT_TRUE(failure.value_or(QString()).contains(row.refusal) || lines.contains(row.refusal))
        << failure.value_or(QString()).toStdString() << "\n"
        << lines.all().left(2000).toStdString();
    EXPECT_EQ(row.held(env), before);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, AnswerRoutes, testing::ValuesIn(routes()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace halix::test::answer_routes
