// The contacts page offscreen, against the local operator service.
#include "ContactsFixture.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "pages/abstract/TablePage.h"
#include "pages/directory/ContactAvatar.h"
#include "pages/directory/ContactDetail.h"
#include "pages/directory/ContactNumberList.h"
#include "pages/directory/ContactsPage.h"
#include "support/HostileFiles.h"

#include "utils/Tasks.h"
#include <QHeaderView>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace halix::test {
namespace {

using models::Contact;

// Checks the contacts page from its small pure functions up to the whole page, shown offscreen
// against the local server. Avatar initials and short call targets are computed from plain Contact
// values. The page tests begin with four loaded rows and work through the selection controller: a
// selected contact brings up the detail form, whose edits stay in that selection until they are
// validated. Results are then read from the selection, the table rows, the notifications, the
// console lines and the requests the server received.
Contact person(const QString& firstname, const QString& name)
{
    Contact c;
    c.firstname = firstname;
    c.name = name;
    return c;
}

// The two missing parts are treated differently: without a first name a question mark takes its
// place, while a missing last name adds nothing. So an empty first name with "Bernard" gives "?B",
// "Luc" alone gives "L", and two empty names give a single "?". Lower-case accented letters are
// raised too, é becoming É.
TEST(ContactAvatarTest, InitialsTakeTheFirstLettersWithAQuestionMarkForAMissingFirstName)
{
    const struct
    {
        QString firstname, name, initials;
    } cases[] = {
        {QStringLiteral("émile"), QStringLiteral("martin"), QStringLiteral("ÉM")},
        {QString(), QStringLiteral("Bernard"), QStringLiteral("?B")},
        {QStringLiteral("Luc"), QString(), QStringLiteral("L")},
        {QString(), QString(), QStringLiteral("?")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ContactAvatar::initials(person(c.firstname, c.name)), c.initials) << c.name.toStdString();
}

TEST(ContactShortTargetTest, ChoicesListEachNumberOnceAndTheTargetFollowsTheLists)
{
    Contact c = person(QStringLiteral("Claire"), QStringLiteral("Durand"));
    c.phones = QStringList{QStringLiteral("01"), QString(), QStringLiteral("02")};
    c.mobiles = QStringList{QStringLiteral("06"), QStringLiteral("01")};
    // The leading empty entry means no target. Landlines come next, then mobiles: the blank
    // landline adds no second empty entry, and "01", found in both lists, stays at its first
    // place.
    EXPECT_EQ(ui::ContactDetail::shortTargetChoices(c),
              (QStringList{QString(), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("06")}));

    const struct
    {
        const char* what;
        QString target;
        QStringList phones, mobiles;
        QString expected;
    } cases[] = {
        {"target landline removed", QStringLiteral("02"), {QStringLiteral("01")}, {QStringLiteral("06")}, QString()},
        {"landlines edited, mobile target",
         QStringLiteral("06"),
         {QStringLiteral("09")},
         {QStringLiteral("06")},
         QStringLiteral("06")},
        {"target moved to the mobiles", QStringLiteral("02"), {}, {QStringLiteral("02")}, QStringLiteral("02")},
        {"no target stays none", QString(), {}, {}, QString()},
    };
    for (const auto& t : cases) {
        Contact edited = c;
        edited.shortCall = t.target;
        // The target survives if it is in either of the new lists and is cleared otherwise. "02"
        // is dropped when the lists become "01" and "06", but kept when it has merely moved to the
        // mobiles.
        EXPECT_EQ(ui::ContactDetail::withNumbers(edited, t.phones, t.mobiles).shortCall, t.expected) << t.what;
    }
}

class ContactsPageTest : public ContactsServiceTest
{
public:
    void SetUp() override
    {
        ContactsServiceTest::SetUp();
        // The page reaches its controllers through this pointer, so it is set before getContent()
        // builds the widgets.
        context.ref = &container;
        page = std::make_shared<ui::ContactsPage>();
        host = page->getContent(context);
        // A fixed size before showing keeps the automatic column widths independent of the screen.
        host->resize(1600, 900);
        host->show();
        view = host->findChild<ui::TablePageView<Contact>*>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return view->records().size() == 4; }));
    }
    void TearDown() override
    {
        // Detached tasks may still use the page or the container, so they have to end before the
        // widgets are deleted.
        EXPECT_TRUE(waitFor([] { return detachedTasksRunning() == 0; }, "the tasks left running to end"));
        delete host;
        QCoreApplication::processEvents();
    }

    // Acts as a toggle, like a click on a row: selecting the contact already selected closes its
    // form. An id that is not listed changes nothing.
    void select(qint64 id)
    {
        // A copy: selecting recomputes the rows, which replaces the view's list.
        const QList<Contact> records = view->records();
        for (const Contact& c : records)
            if (c.id == id)
                selection().selectContact(c);
        // The form is created or removed while events are processed, so detail() is up to date
        // once this returns.
        QCoreApplication::processEvents();
    }
    // Searched anew on each call, since the form comes and goes with the selection; null when no
    // form is open. Don't keep the pointer across a change of selection.
    ui::ContactDetail* detail() const { return host->findChild<ui::ContactDetail*>(); }
    QString pngFile()
    {
        const QString path = temp.filePath(QStringLiteral("photo.png"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fakePng(0xFFD63031, 16));
        return path;
    }
    // Counts from the start of the test and is not reset between the steps of a test.
    int countRequests(const QByteArray& method, const char* path) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            if (r.method == method && r.path == apiPath(path))
                ++n;
        return n;
    }

    ui::PageContext context;
    std::shared_ptr<ui::ContactsPage> page;
    // Deleted by TearDown(), which also ends the life of the view found inside it.
    QWidget* host = nullptr;
    ui::TablePageView<Contact>* view = nullptr;
    QTemporaryDir temp;
};

TEST_F(ContactsPageTest, RowsShowTheDirectoryAndTheNameColumnNarrowsWhileAContactIsEdited)
{
    QHeaderView* header = view->table()->horizontalHeader();
    // Remembered rather than written as a number, so the test can check that closing the form
    // brings back exactly this width.
    const int automatic = header->sectionSize(1);
    select(2);
    ASSERT_TRUE(detail());
    EXPECT_EQ(header->sectionSize(1), 220);
    EXPECT_EQ(detail()->nameField()->text(), QStringLiteral("Durand"));
    select(2); // the same contact again closes the form
    EXPECT_FALSE(detail());
    EXPECT_EQ(header->sectionSize(1), automatic);
}

TEST_F(ContactsPageTest, EditingTheLandlinesInTheFormClearsATargetThatLeftTheLists)
{
    select(1);
    // This is a copy of the selected contact; the change takes effect only when it is handed back
    // with set().
    auto edited = selection().get();
    edited->shortCall = QStringLiteral("0145000001");
    selection().set(edited);
    QCoreApplication::processEvents();
    ASSERT_EQ(detail()->shortTargetField()->value(), QStringLiteral("0145000001"));
    // The number removed is the contact's only landline and also its target. It is not among the
    // mobiles either, so the target has to become empty.
    detail()->phonesList()->removeNumber(0);
    EXPECT_EQ(selection().get()->shortCall, QString());
    EXPECT_EQ(selection().get()->phones, QStringList());
    EXPECT_EQ(detail()->shortTargetField()->value(), QString());
    // Nothing reached the server: the form edits a working copy.
    EXPECT_EQ(countRequests("POST", "contact/updateContact"), 0);
}

TEST_F(ContactsPageTest, APhotoUploadSetsTheReferenceOrReportsTheRefusal)
{
    select(4);
    dialogs->chosenFile = pngFile();
    runTask(detail()->uploadPhoto());
    ASSERT_EQ(countRequests("POST", "contact/setContactPhoto"), 1);
    // Kept as a copy, to be compared with the selection after the refused upload further down.
    const auto edited = selection().get();
    ASSERT_TRUE(edited);
    EXPECT_TRUE(edited->photoURL.value_or(QString()).startsWith(QStringLiteral("contact-4-")));
    EXPECT_FALSE(edited->photo.isNull());
    EXPECT_EQ(dialogs->openExtensions.value(0),
              (QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}));
    // Asks whether the button is hidden within the form, whatever the state of the windows around
    // it.
    EXPECT_TRUE(detail()->photoDeleteButton()->isVisibleTo(detail()));

    server.respondOnce("POST", apiPath("contact/setContactPhoto"),
                       FakeResponse::text(400, R"({"error":"too large"})", "application/json"));
    // Drops what the first upload reported, so the list checked below belongs to the refusal
    // alone. The same file is still chosen for the second attempt.
    notifications.clear();
    runTask(detail()->uploadPhoto());
    EXPECT_TRUE(console.contains(QStringLiteral("ContactsPage - Details - Edit Image error : 400")));
    EXPECT_TRUE(console.contains(QStringLiteral("too large")));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error")});
    // A refused upload leaves the reference of the earlier, accepted photo in place.
    EXPECT_EQ(selection().get()->photoURL, edited->photoURL);
}

TEST_F(ContactsPageTest, HostileFilesAreRefusedBeforeAnythingIsSent)
{
    HostileFiles files;
    // Each row differs in what should stop it. The 5000 by 4 image, for instance, has only 20,000
    // pixels, so its width is the reason for the refusal, not its area.
    const struct
    {
        const char* what;
        bool photo; // the photo upload, else the directory import
        QString path;
        QString key;
    } cases[] = {
        {"photo: named pipe", true, files.pipe(QStringLiteral("pipe.png")), "notifications.error.file_not_regular"},
        {"photo: link to /dev/zero", true, files.linkTo(QStringLiteral("zero.png"), QStringLiteral("/dev/zero")),
         "notifications.error.file_not_regular"},
        {"photo: 100 MB", true, files.sparse(QStringLiteral("big.png"), 100ll * 1024 * 1024),
         "notifications.error.file_too_large"},
        {"photo: not an image", true, files.withBytes(QStringLiteral("text.jpg"), QByteArray(4096, 'x')),
         "notifications.error.file_not_image"},
        {"photo: 5000 pixels wide", true, files.image(QStringLiteral("wide.png"), 5000, 4),
         "notifications.error.image_too_large"},
        {"import: named pipe", false, files.pipe(QStringLiteral("pipe.csv")), "notifications.error.file_not_regular"},
        {"import: link to /dev/zero", false, files.linkTo(QStringLiteral("zero.csv"), QStringLiteral("/dev/zero")),
         "notifications.error.file_not_regular"},
        {"import: 1 GB", false, files.sparse(QStringLiteral("big.csv"), 1024ll * 1024 * 1024),
         "notifications.error.file_too_large"},
    };
    select(4);
    const auto before = selection().get();
    ASSERT_TRUE(before);
    for (const auto& c : cases) {
        notifications.clear();
        // A new capture for each case, so a line printed for an earlier file cannot satisfy the
        // check on this path.
        ConsoleCapture lines;
        dialogs->chosenFile = c.path;
        if (c.photo) {
            // The condition matters because select() toggles: calling it with contact 4 still
            // selected would close the form that the upload needs.
            if (!selection().get()) // an import clears the selection
                select(4);
            ASSERT_TRUE(detail()) << c.what;
            runTask(detail()->uploadPhoto());
        } else {
            runTask(ui::ContactsPage::importContacts(&container));
        }
        EXPECT_EQ(notifications.keys(), QStringList{c.key}) << c.what;
        EXPECT_TRUE(lines.contains(c.path)) << c.what;
        // These counts run over the whole test, so a zero here also covers the cases already done.
        EXPECT_EQ(countRequests("POST", "contact/setContactPhoto"), 0) << c.what;
        EXPECT_EQ(countRequests("POST", "contact/importContactCSV"), 0) << c.what;
        // Not even a token refresh goes out, which places the refusal ahead of the first network
        // step.
        EXPECT_EQ(countRequests("POST", "public/refreshToken"), 0) << c.what;
    }
    // The last good state stays: the contact keeps its photo and the directory its rows.
    if (!selection().get())
        select(4);
    ASSERT_TRUE(selection().get());
    EXPECT_EQ(selection().get()->photoURL, before->photoURL);
    EXPECT_EQ(selection().get()->photo.isNull(), before->photo.isNull());
    EXPECT_EQ(view->records().size(), 4);
    EXPECT_TRUE(directory().imports.isEmpty());
}

TEST_F(ContactsPageTest, AFailedValidationKeepsTheFormAndItsChanges)
{
    select(3);
    typeInto(detail()->nameField()->lineEdit(), QStringLiteral("Bernardi"));
    // Only the first validation meets this error; the second one gets the server's normal answer.
    server.respondOnce("POST", apiPath("contact/updateContact"), FakeResponse::error(500, QStringLiteral("down")));
    runTask(detail()->validate()); // the pending edit is delivered first
    ASSERT_TRUE(selection().get());
    EXPECT_EQ(selection().get()->name, QStringLiteral("Bernardi"));
    EXPECT_TRUE(detail());
    EXPECT_TRUE(console.contains(QStringLiteral("ContactPage._validateChanges() error -> ")));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error.update")});

    // Nothing is typed again: the retry has to send the name kept in the form after the failure.
    runTask(detail()->validate());
    EXPECT_FALSE(selection().get());
    // The rows are read again after the validation and may lag behind it. While row 3 is absent
    // the condition is false, so the wait simply goes on.
    EXPECT_TRUE(waitUntil([&] {
        for (const Contact& c : view->records())
            if (c.id == 3)
                return c.name == QStringLiteral("Bernardi");
        return false;
    }));
}

TEST_F(ContactsPageTest, ImportAndExportReportOnlyWhatHappened)
{
    const struct
    {
        const char* what;
        // Receives the running test as an argument and is called just before its own case, so one
        // row's dialog answers are not set while the table is being built.
        std::function<void(ContactsPageTest&)> arrange;
        bool import;
        QStringList keys;
        QString line;
    } cases[] = {
        {"import cancelled", [](ContactsPageTest& t) { t.dialogs->chosenFile.reset(); }, true, {}, {}},
        {"import accepted",
         [](ContactsPageTest& t) {
             const QString path = t.temp.filePath(QStringLiteral("in.csv"));
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("name;firstname;company;email;phones;mobiles\r\nZola;Émile;Acme;;;\r\n");
             t.dialogs->chosenFile = path;
         },
         true,
         {QStringLiteral("notifications.success")},
         {}},
        {"export to an unwritable folder",
         [](ContactsPageTest& t) { t.dialogs->chosenFolder = t.temp.filePath(QStringLiteral("missing/folder")); },
         false,
         {QStringLiteral("notifications.error")},
         QStringLiteral("ContactsPage._csvExport error : ")},
    };
    for (const auto& c : cases) {
        notifications.clear();
        c.arrange(*this);
        // Only the chosen branch is evaluated, so a single task is created and run for each case.
        runTask(c.import ? ui::ContactsPage::importContacts(&container) : ui::ContactsPage::exportContacts(&container));
        EXPECT_EQ(notifications.keys(), c.keys) << c.what;
        // An empty line means that the case makes no demand on the console, only on the
        // notifications.
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(console.contains(c.line)) << c.what;
        }
    }
}

TEST_F(ContactsPageTest, AddSelectsTheNewContactFromTheServer)
{
    runTask(page->addAction(context));
    ASSERT_TRUE(selection().get());
    // An id above zero shows that the selected contact carries an id given by the server.
    EXPECT_GT(selection().get()->id, 0);
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.create")});
    // The 4 sample contacts plus the new one; the table catches up after the action, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return view->records().size() == 5; }));
    EXPECT_TRUE(detail());
}

} // namespace
} // namespace halix::test
