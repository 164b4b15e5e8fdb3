// The CSV import and export of the directory, with scripted file dialogs.
#include "ContactsFixture.h"

#include "i18n/Translation.h"
#include "support/HostileFiles.h"
#include "utils/ChosenFileUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halix::test {
namespace {

// Runs the contacts controller's CSV import and export against a local fake server, with the
// answers of the file dialogs set beforehand. An import goes from the dialog through the check of
// the file and a token refresh to the upload, then reads the directory again. An export downloads
// first, asks for a folder second and writes last. Some tests act between two of these steps by
// expiring the token or holding the refresh request. Each test calls observeContacts() before it
// starts, so the first directory read is over and later requests can be told apart from it.
class ContactsFilesTest : public ContactsServiceTest
{
protected:
    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before a
    // controller opens the returned path. WriteOnly truncates a file that already has this name.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(ContactsFilesTest, CancelledImportSendsNothingButResetsTheSelection)
{
    ContactsController& contacts = observeContacts();
    selection().selectContact(contacts.get().value->at(0));
    const QString tokenBefore = login().siteState()->token;
    // An empty choice plays the user closing the dialog.
    dialogs->chosenFile.reset();
    EXPECT_FALSE(runTask(contacts.csvImport()));
    // Lets queued work run first, so a request or notification that comes late would still be
    // caught by the checks below.
    processEvents();
    EXPECT_FALSE(selection().hasSelection());
    EXPECT_TRUE(server.requestsTo(apiPath("contact/importContactCSV")).isEmpty());
    EXPECT_TRUE(notifications.keys().isEmpty());
    EXPECT_EQ(login().siteState()->token, tokenBefore); // no refresh for a cancelled dialog
    EXPECT_EQ(dialogs->openTitles,
              QStringList{getTranslation(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.csv)")});
    EXPECT_EQ(dialogs->openExtensions, QList<QStringList>{QStringList{"csv"}});
}

TEST_F(ContactsFilesTest, ImportUploadsTheFileUnchangedWithATokenTakenAfterTheDialog)
{
    ContactsController& contacts = observeContacts();
    const QByteArray bytes = readFixture(QStringLiteral("contacts/export.csv"));
    dialogs->chosenFile = writeFile(QStringLiteral("annuaire.csv"), bytes);
    // The token expires while the dialog is open.
    dialogs->onOpen = [&] { server.expireToken(login().siteState()->token); };
    EXPECT_TRUE(runTask(contacts.csvImport()));

    const auto upload = server.lastRequestTo(apiPath("contact/importContactCSV"));
    ASSERT_TRUE(upload);
    // The login state now holds the refreshed token. A token read before the dialog would be the
    // expired one and would differ here.
    EXPECT_EQ(upload->bearerToken(), login().siteState()->token);
    EXPECT_TRUE(server.sessionOf(*upload));
    EXPECT_TRUE(upload->header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(directory().imports.size(), 1);
    EXPECT_EQ(directory().imports[0], bytes);
    // The refresh follows: the imported contacts are listed.
    ASSERT_TRUE(waitUntil([&] { return shownIds().size() == 6; }));
    // The sample site starts with 4 contacts and 6 are now listed, so index 4 is the first place
    // after the original ones. The accented letter also shows that the text came through decoding
    // intact.
    EXPECT_EQ(contacts.get().value->at(4).firstname, QStringLiteral("Émile"));
}

// Feeds a text to whoever opens a named pipe at `path` for reading, until stopped: a reader that
// opens the pipe gets "hijacked" instead of waiting for ever.
class PipeFeeder
{
public:
    explicit PipeFeeder(const QString& path)
        : m_path(QFile::encodeName(path)), m_thread([this] {
              while (!m_stop) {
                  // Without a reader, a non-blocking open of a pipe for writing fails at once
                  // instead of waiting, so the loop gets back to m_stop and the thread can end.
                  const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  struct stat info = {};
                  // Until the test swaps the file, the path is still the regular CSV. Checking the
                  // opened descriptor, not the path, keeps the text out of that CSV and out of a
                  // device; the open has no O_TRUNC, so it leaves the content as it was.
                  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode))
                      (void)!::write(fd, "hijacked\n", 9);
                  if (fd >= 0)
                      ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {}
    ~PipeFeeder()
    {
        // The flag has to be set before the join, or the loop would never end. The wait is then
        // short: about one 5 ms pause at most.
        m_stop = true;
        m_thread.join();
    }
    // The thread's lambda holds this object's address, so a copy could not take it over.
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

private:
    QByteArray m_path;
    // Written by the test's thread while the feeder's thread reads it, hence atomic.
    std::atomic<bool> m_stop = false;
    // Declared last on purpose: members are initialised in this order, and the thread uses m_path
    // and m_stop as soon as it starts.
    std::thread m_thread;
};

struct ReplacedFileCase
{
    const char* name;
    // Called inside the test body, because the table of cases is built before any HostileFiles
    // object exists to hold the replacement.
    std::function<QString(HostileFiles&)> make;
};

// GoogleTest prints the parameter with this operator; otherwise it would dump the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const ReplacedFileCase& c)
{
    return os << c.name;
}

class ImportOfAReplacedFile : public ContactsFilesTest, public testing::WithParamInterface<ReplacedFileCase>
{
};

// The chosen file is opened and checked once; replaced at its path while the token refresh
// waits, it is refused as changed (the name it lost moved its status-change time, which would
// also hide a write), nothing is sent, and nothing waits on the replacement.
TEST_P(ImportOfAReplacedFile, IsRefusedAndNothingWaitsOnTheReplacement)
{
    ContactsController& contacts = observeContacts();
    HostileFiles files;
    const QByteArray bytes = readFixture(QStringLiteral("contacts/export.csv"));
    const QString chosen = files.withBytes(QStringLiteral("annuaire.csv"), bytes);
    const QString replacement = GetParam().make(files);
    dialogs->chosenFile = chosen;
    const QString refreshPath = apiPath("public/refreshToken");
    // The unanswered refresh parks the import between its check of the file and the upload.
    server.hold("POST", refreshPath);
    PipeFeeder feeder(chosen);
    // A QCoro task starts running when it is called, so it has to be kept here and finished later
    // by runTask().
    QCoro::Task<bool> importing = contacts.csvImport();
    // Once the refresh has arrived, the file has been opened and checked. Renaming earlier would
    // test the first check instead of the second.
    ASSERT_TRUE(server.waitForRequests(refreshPath));
    // The rename swaps the name in one step, while a descriptor already open still refers to the
    // old file. For a symbolic link it moves the link itself, not /dev/zero.
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(chosen).constData()), 0);
    server.releaseHeld();
    try {
        runTask(std::move(importing));
        ADD_FAILURE() << "the replaced file was sent";
    } catch (const ChosenFileError& refused) {
        EXPECT_EQ(refused.key(), QStringLiteral("notifications.error.file_changed"));
    }
    processEvents();
    EXPECT_TRUE(server.requestsTo(apiPath("contact/importContactCSV")).isEmpty());
    EXPECT_TRUE(directory().imports.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ImportOfAReplacedFile,
                         testing::Values(ReplacedFileCase{"by_a_named_pipe",
                                                          [](HostileFiles& f) { return f.pipe(QStringLiteral("p")); }},
                                         ReplacedFileCase{"by_a_link_to_dev_zero",
                                                          [](HostileFiles& f) {
                                                              return f.linkTo(QStringLiteral("z"),
                                                                              QStringLiteral("/dev/zero"));
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

class ImportOfAChangedFile : public ContactsFilesTest, public testing::WithParamInterface<FileChange>
{
};

// The chosen file changes in place while the token refresh waits: the import is refused with
// the file's error, and nothing is sent.
TEST_P(ImportOfAChangedFile, IsRefusedAndSendsNothing)
{
    const FileChange& change = GetParam();
    ContactsController& contacts = observeContacts();
    HostileFiles files;
    const QByteArray bytes = readFixture(QStringLiteral("contacts/export.csv"));
    const QString chosen = files.withBytes(QStringLiteral("annuaire.csv"), bytes);
    dialogs->chosenFile = chosen;
    const QString refreshPath = apiPath("public/refreshToken");
    server.hold("POST", refreshPath);
    QCoro::Task<bool> importing = contacts.csvImport();
    ASSERT_TRUE(server.waitForRequests(refreshPath));
    // The original size and the import limit are handed over, so a change can be measured against
    // either of them.
    change.apply(chosen, bytes.size(), ChosenFileUtils::kMaxContactsCsvBytes);
    server.releaseHeld();
    try {
        runTask(std::move(importing));
        ADD_FAILURE() << "the changed file was sent";
    } catch (const ChosenFileError& refused) {
        EXPECT_EQ(refused.key(), QString::fromLatin1(change.key));
        // The error carries the bare file name, without its folder. value(0) yields an empty
        // string if there are no values, so a missing name fails the comparison instead of
        // crashing.
        EXPECT_EQ(refused.values().value(0), QStringLiteral("annuaire.csv"));
    }
    processEvents();
    EXPECT_TRUE(server.requestsTo(apiPath("contact/importContactCSV")).isEmpty());
    EXPECT_TRUE(directory().imports.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ImportOfAChangedFile, testing::ValuesIn(kFileChangesAfterCheck),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsFilesTest, ARefusedImportFailsWithTheStatusAndReason)
{
    ContactsController& contacts = observeContacts();
    dialogs->chosenFile = writeFile(QStringLiteral("a.csv"), "x");
    for (const auto& [status, text] : {std::pair{500, "Error uploading file: 500 - Internal Server Error"},
                                       std::pair{400, "Error uploading file: 400 - Bad Request"}}) {
        // The scripted answer serves a single request, so each pass sets its own. Its body, "no",
        // is absent from the expected text, which is made of the status and its reason phrase.
        server.respondOnce("POST", apiPath("contact/importContactCSV"), FakeResponse::text(status, "no"));
        try {
            runTask(contacts.csvImport());
            ADD_FAILURE() << "no failure";
        } catch (const ApiError& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(text));
        }
    }
    processEvents();
    // The single read is the one from observeContacts(); a refresh after either failure would make
    // it more.
    EXPECT_EQ(server.requestsTo(apiPath("contact/getAllContact")).size(), 1); // no refresh
}

TEST_F(ContactsFilesTest, ExportWritesTheServerBytesUnchanged)
{
    ContactsController& contacts = observeContacts();
    const QByteArray bytes = readFixture(QStringLiteral("contacts/export.csv"));
    // Makes sure the sample begins with a UTF-8 byte order mark, which decoding and encoding the
    // text again could lose without notice.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    server.respond("GET", apiPath("contact/getContactCSV"), FakeResponse::text(200, bytes, "text/csv"));
    writeFile(QStringLiteral("contacts.csv"), "an older, longer export that is replaced");
    dialogs->chosenFolder = m_dir.path();
    EXPECT_TRUE(runTask(contacts.csvExport()));
    QFile written(m_dir.filePath(QStringLiteral("contacts.csv")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST_F(ContactsFilesTest, CancelledExportWritesNothing)
{
    ContactsController& contacts = observeContacts();
    dialogs->chosenFolder.reset();
    EXPECT_FALSE(runTask(contacts.csvExport()));
    // The download comes before the folder dialog, so one request is expected even though the user
    // cancels.
    EXPECT_EQ(server.requestsTo(apiPath("contact/getContactCSV")).size(), 1);
    EXPECT_EQ(dialogs->folderPicks, 1);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(ContactsFilesTest, AnUnwritableFolderFailsAndKeepsTheOldFile)
{
    ContactsController& contacts = observeContacts();
    // A folder that is a plain file cannot take "contacts.csv".
    dialogs->chosenFolder = writeFile(QStringLiteral("not-a-folder"), "keep me");
    try {
        runTask(contacts.csvExport());
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        // Only the beginning is compared, which leaves room for a reason after the path.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Cannot write ") + *dialogs->chosenFolder +
                                                           QStringLiteral("/contacts.csv")))
            << e.what();
    }
    QFile kept(*dialogs->chosenFolder);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST_F(ContactsFilesTest, AFailedDownloadOpensNoDialog)
{
    ContactsController& contacts = observeContacts();
    server.respond("GET", apiPath("contact/getContactCSV"), FakeResponse::error(500, QStringLiteral("down")));
    dialogs->chosenFolder = m_dir.path();
    EXPECT_THROW(runTask(contacts.csvExport()), ApiError);
    // A folder was ready to be chosen, so the zero shows that the failed download ended the export
    // before the dialog.
    EXPECT_EQ(dialogs->folderPicks, 0);
}

} // namespace
} // namespace halix::test
