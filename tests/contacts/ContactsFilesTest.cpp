// The CSV import and export of the directory, with scripted file dialogs.
#include "ContactsFixture.h"

#include "i18n/Translation.h"

#include <QDir>
#include <QTemporaryDir>

namespace halix::test {
namespace {

class ContactsFilesTest : public ContactsServiceTest
{
protected:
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
    dialogs->chosenFile.reset();
    EXPECT_FALSE(runTask(contacts.csvImport()));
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
    EXPECT_EQ(upload->bearerToken(), login().siteState()->token);
    EXPECT_TRUE(server.sessionOf(*upload));
    EXPECT_TRUE(upload->header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(directory().imports.size(), 1);
    EXPECT_EQ(directory().imports[0], bytes);
    // The refresh follows: the imported contacts are listed.
    ASSERT_TRUE(waitUntil([&] { return shownIds().size() == 6; }));
    EXPECT_EQ(contacts.get().value->at(4).firstname, QStringLiteral("Émile"));
}

TEST_F(ContactsFilesTest, ARefusedImportFailsWithTheStatusAndReason)
{
    ContactsController& contacts = observeContacts();
    dialogs->chosenFile = writeFile(QStringLiteral("a.csv"), "x");
    for (const auto& [status, text] : {std::pair{500, "Error uploading file: 500 - Internal Server Error"},
                                       std::pair{400, "Error uploading file: 400 - Bad Request"}}) {
        server.respondOnce("POST", apiPath("contact/importContactCSV"), FakeResponse::text(status, "no"));
        try {
            runTask(contacts.csvImport());
            ADD_FAILURE() << "no failure";
        } catch (const ApiError& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(text));
        }
    }
    processEvents();
    EXPECT_EQ(server.requestsTo(apiPath("contact/getAllContact")).size(), 1); // no refresh
}

TEST_F(ContactsFilesTest, ExportWritesTheServerBytesUnchanged)
{
    ContactsController& contacts = observeContacts();
    const QByteArray bytes = readFixture(QStringLiteral("contacts/export.csv"));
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
    EXPECT_EQ(dialogs->folderPicks, 0);
}

} // namespace
} // namespace halix::test
