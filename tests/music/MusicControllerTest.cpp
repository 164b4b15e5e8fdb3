// The music list holder, the upload and the removal against the local operator service.
#include "MusicFixture.h"

#include "support/HostileFiles.h"
#include "utils/ChosenFileUtils.h"
#include "utils/music/MusicUtils.h"

#include <QTemporaryDir>
#include <QTimer>

namespace halix::test {
namespace {

using models::OrvoMusic;

const QString kListPath = FakeOperator::apiPath(QStringLiteral("pbx/getMusicList"));
const QString kUploadPath = FakeOperator::apiPath(QStringLiteral("pbx/addMusic"));

class MusicControllerTest : public MusicServiceTest
{
};

TEST_F(MusicControllerTest, FailsWithoutSiteThenFollowsTheSession)
{
    // Without a site the holder goes into its error state at once and sends no request.
    MusicController& musics = observeMusics();
    EXPECT_TRUE(musics.get().error);
    EXPECT_TRUE(server.requestsTo(kListPath).isEmpty());

    // The holder that was observed before signing in loads the list by itself once the session has
    // a site; the test asks for no refresh.
    signInToSite();
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList{"attente.wav", "welcome.mp3"}; }));
    EXPECT_EQ(musics.get().value->at(0), (OrvoMusic{11, QStringLiteral("attente.wav"), 3}));
    EXPECT_EQ(server.lastRequestTo(kListPath)->bearerToken(), login().siteState()->token);

    runTask(login().logout());
    ASSERT_TRUE(waitUntil([&] { return musics.get().error.has_value(); }));
    // The lookup on a failed list returns nothing instead of throwing, and it is this call that
    // writes the console line checked next.
    EXPECT_FALSE(MusicController::getMusicFromName(container, QStringLiteral("attente.wav")));
    EXPECT_TRUE(console.contains(QStringLiteral("MusicUtils.getMusicFromName error : ")));
}

TEST_F(MusicControllerTest, GetMusicFromNameTakesTheFirstExactName)
{
    // The second attente.wav, id 30, is placed after the original, id 11, so the lookup must
    // return 11. Welcome.mp3 differs from welcome.mp3 only by its capital letter and must still be
    // found as its own file, id 31.
    site().musics.insert(1, FakeMusic{30, QStringLiteral("attente.wav"), 9, {}});
    site().musics.append(FakeMusic{31, QStringLiteral("Welcome.mp3"), 1, {}});
    signInToSite();
    observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 4; }));
    EXPECT_EQ(MusicController::getMusicFromName(container, QStringLiteral("attente.wav"))->musicId, 11);
    EXPECT_EQ(MusicController::getMusicFromName(container, QStringLiteral("Welcome.mp3"))->musicId, 31);
    EXPECT_FALSE(MusicController::getMusicFromName(container, QStringLiteral("WELCOME.MP3")));
    EXPECT_FALSE(MusicController::getMusicFromName(container, QString()));
}

TEST_F(MusicControllerTest, AListThatDoesNotReadIsAFailure)
{
    // The first entry is complete and the second lacks its name. One bad entry fails the whole
    // list, and the error names the place as musics_infos[1].name.
    server.respond("GET", kListPath,
                   FakeResponse::json(json::parse(std::string_view(
                       R"({"musics_infos":[{"music_id":1,"name":"a","duration":1},{"music_id":2}]})"))));
    signInToSite();
    MusicController& musics = observeMusics();
    ASSERT_TRUE(waitUntil([&] { return musics.get().error.has_value(); }));
    EXPECT_TRUE(musics.get().error->contains(QStringLiteral("musics_infos[1].name")));
    EXPECT_TRUE(MusicUtils::shownMusics(musics.get(), QStringLiteral("x ")).isEmpty());
}

TEST_F(MusicControllerTest, AnOlderAnswerNeverReplacesANewerOne)
{
    signInToSite();
    MusicController& musics = observeMusics();
    ASSERT_TRUE(waitUntil([&] { return shownNames().size() == 2; }));

    // A slow refresh, then a quick one that sees a third file: the slow answer comes last
    // and is dropped.
    server.respondOnce("GET", kListPath,
                       FakeResponse::json(json::parse(std::string_view(R"({"musics_infos":[]})"))).withDelay(600));
    bool slowDone = false;
    // The lambda captures nothing and takes its references as parameters. The lambda object is
    // gone after this statement while the coroutine goes on, so captured references would be read
    // from a dead object.
    [](MusicController& m, bool& done) -> QCoro::Task<> {
        co_await m.refreshMusics();
        done = true;
    }(musics, slowDone);
    // Two requests are the first load and the slow refresh. Waiting for the second ensures that
    // the slow refresh has taken the one-time empty answer before the quick one starts.
    ASSERT_TRUE(server.waitForRequests(kListPath, 2));
    site().musics.append(FakeMusic{40, QStringLiteral("new.mp3"), 4, {}});
    runTask(musics.refreshMusics());
    EXPECT_EQ(shownNames().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return slowDone; }));
    // The slow answer held an empty list. Had it been applied, the count would have dropped from
    // three to zero.
    EXPECT_EQ(shownNames().size(), 3);
}

struct UploadCase
{
    int status;
    bool success;
};

TEST_F(MusicControllerTest, UploadSucceedsOnlyWith200)
{
    QTemporaryDir dir;
    // The quotes in the name are there for the upload header, where a bare quote would end the
    // file name early.
    const QString path = dir.filePath(QStringLiteral("my \"best\" tune.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(readFixture(QStringLiteral("sample-site/music/welcome.mp3")));
    file.close();

    signInToSite();
    MusicController& musics = observeMusics();
    // 201 and 204 also mean success in HTTP, yet they must be reported as failures here.
    for (const UploadCase c : {UploadCase{200, true}, UploadCase{201, false}, UploadCase{204, false}}) {
        SCOPED_TRACE(c.status);
        // Requests and notifications are cleared for each row, so the checks below cannot pass on
        // what an earlier row left behind.
        server.clearRequests();
        notifications.clear();
        // For 200 the fake service handles the upload itself and stores the file. The other rows
        // replace that one answer with an empty body under their own status.
        if (c.status != 200)
            server.respondOnce("POST", kUploadPath, FakeResponse::text(c.status, {}));
        dialogs->pickedFile = path;
        const QString tokenBefore = login().siteState()->token;
        runTask(musics.addMusic(dialogs));

        const auto upload = server.lastRequestTo(kUploadPath);
        ASSERT_TRUE(upload);
        // Adding a file renews the site token first, and the upload must carry the new one. The
        // token is therefore read again here and not taken from tokenBefore.
        const QString freshToken = login().siteState()->token;
        EXPECT_NE(freshToken, tokenBefore);
        EXPECT_EQ(upload->bearerToken(), freshToken);
        EXPECT_TRUE(upload->header("Content-Type").startsWith("multipart/form-data; boundary="));
        // Each quote in the name is sent as %22, so the quoted file name stays in one piece.
        EXPECT_TRUE(upload->body.contains(R"(name="file"; filename="my %22best%22 tune.mp3")"));
        EXPECT_EQ(notifications.keys(), QStringList{c.success ? QStringLiteral("notifications.success.create")
                                                              : QStringLiteral("notifications.error.create")});
        if (c.success) {
            // The name appears only after the list has been loaded again, hence the wait.
            ASSERT_TRUE(waitUntil([&] { return shownNames().contains(QStringLiteral("my \"best\" tune.mp3")); }));
            EXPECT_EQ(site().musics.last().bytes, readFixture(QStringLiteral("sample-site/music/welcome.mp3")));
            EXPECT_EQ(site().musics.last().duration, 2);
        } else {
            EXPECT_TRUE(console.contains(QStringLiteral("Error uploading file: ")));
        }
    }
    EXPECT_EQ(dialogs->fileTitles.first(),
              getTranslation(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.mp3)"));
}

TEST_F(MusicControllerTest, HostileFilesAreRefusedBeforeAnythingIsSent)
{
    signInToSite();
    MusicController& musics = observeMusics();
    HostileFiles files;
    // A pipe without a writer can block its reader and /dev/zero has no end, so these must be
    // turned away by their kind and not by reading them. The last row is 257 MB, one above the
    // limit, and has its own message.
    const struct
    {
        const char* name;
        QString path;
        QString key;
    } cases[] = {
        {"named pipe", files.pipe(QStringLiteral("pipe.mp3")), "notifications.error.file_not_regular"},
        {"link to /dev/zero", files.linkTo(QStringLiteral("zero.mp3"), QStringLiteral("/dev/zero")),
         "notifications.error.file_not_regular"},
        {"folder", files.folder(), "notifications.error.file_not_regular"},
        {"larger than 256 MB", files.sparse(QStringLiteral("long.mp3"), 257ll * 1024 * 1024),
         "notifications.error.file_too_large"},
    };
    const QStringList before = shownNames();
    for (const auto& c : cases) {
        notifications.clear();
        dialogs->pickedFile = c.path;
        runTask(musics.addMusic(dialogs));
        processEvents();
        EXPECT_EQ(notifications.keys(), QStringList{c.key}) << c.name;
        EXPECT_TRUE(console.contains(QStringLiteral("Error uploading file: ") + c.path)) << c.name;
    }
    // Checked after the loop, so it covers the four files together: not one upload request was
    // sent.
    EXPECT_TRUE(server.requestsTo(kUploadPath).isEmpty());
    EXPECT_EQ(shownNames(), before);
}

class UploadOfAChangedFile : public MusicControllerTest, public testing::WithParamInterface<FileChange>
{
};

// The chosen file changes in place right after its check, before the upload reads it: the
// upload is refused with the file's error, and nothing reaches the service.
TEST_P(UploadOfAChangedFile, IsRefusedAndSendsNothing)
{
    // The row supplies both the change to make and the notification key expected from it.
    const FileChange& change = GetParam();
    signInToSite();
    MusicController& musics = observeMusics();
    HostileFiles files;
    const QByteArray bytes = readFixture(QStringLiteral("sample-site/music/welcome.mp3"));
    const QString path = files.withBytes(QStringLiteral("welcome.mp3"), bytes);
    const QStringList before = shownNames();
    dialogs->pickedFile = path;
    // The check and the request follow the pick at once; the change comes on the next turn.
    dialogs->onPick = [&] {
        // A timer of zero runs when control returns to the event loop. Its lambda holds references
        // to locals of this test, which stay valid because runTask below does not return before
        // the upload has ended.
        QTimer::singleShot(0, [&] { change.apply(path, bytes.size(), ChosenFileUtils::kMaxMusicBytes); });
    };
    runTask(musics.addMusic(dialogs));
    processEvents();
    EXPECT_EQ(notifications.keys(), QStringList{QString::fromLatin1(change.key)});
    EXPECT_TRUE(console.contains(QStringLiteral("Error uploading file: ") + path)) << console.all().toStdString();
    EXPECT_TRUE(server.requestsTo(kUploadPath).isEmpty());
    EXPECT_EQ(shownNames(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, UploadOfAChangedFile, testing::ValuesIn(kFileChangesAfterCheck),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicControllerTest, CancelledFileDialogSendsNothing)
{
    signInToSite();
    MusicController& musics = observeMusics();
    // An empty pickedFile stands for a cancelled file dialog. Cancelling is not an error, so there
    // is no notification either.
    dialogs->pickedFile.reset();
    runTask(musics.addMusic(dialogs));
    processEvents();
    EXPECT_TRUE(server.requestsTo(kUploadPath).isEmpty());
    EXPECT_TRUE(notifications.keys().isEmpty());
}

// ---- removal ---------------------------------------------------------------------------

class MusicRemovalTest : public MusicServiceTest
{
protected:
    // The order matters: the file is renamed before the list is first observed, so the first load
    // already carries the new name. The wait then guarantees that the lookup at the end finds the
    // file, since its result is dereferenced without a check.
    void SetUp() override
    {
        MusicServiceTest::SetUp();
        signInToSite();
        // The sample library's first file carries the name the fixture refers to.
        site().musics[0].name = QStringLiteral("Jingle.mp3");
        musics = &observeMusics();
        ASSERT_TRUE(waitUntil([&] { return shownNames().contains(QStringLiteral("Jingle.mp3")); }));
        setDocument(readFixture(QStringLiteral("music/music-everywhere.json")));
        jingle = *MusicController::getMusicFromName(container, QStringLiteral("Jingle.mp3"));
    }

    // Returns the current document as a shared pointer. Comparing two of these compares addresses,
    // which is how the tests tell an untouched document from one that was replaced.
    std::shared_ptr<const models::AccountConfig> document()
    {
        return *container.get(accountConfigControllerProvider).get();
    }

    MusicController* musics = nullptr;
    OrvoMusic jingle;
    // Ends in 11, the id of the first file in the sample library, which SetUp renames to
    // Jingle.mp3.
    const QString deletePath = FakeOperator::apiPath(QStringLiteral("pbx/deleteMusic/11"));
};

TEST_F(MusicRemovalTest, ConfirmedRemovalDeletesReloadsAndClears)
{
    runTask(musics->removeMusic(dialogs, jingle));

    ASSERT_EQ(dialogs->prompts.size(), 1);
    EXPECT_EQ(dialogs->prompts[0].usage.sections.size(), 5);
    // One entry per press of the confirm button, holding what the action returned; true means the
    // removal went through on the first press.
    EXPECT_EQ(dialogs->pressOutcomes, QList<bool>{true});
    const auto deletion = server.lastRequestTo(deletePath);
    ASSERT_TRUE(deletion);
    EXPECT_EQ(deletion->method, "DELETE");
    EXPECT_EQ(deletion->bearerToken(), login().siteState()->token);
    EXPECT_EQ(shownNames(), QStringList{"welcome.mp3"});
    EXPECT_TRUE(MusicUsageUtils::scan(*document(), QStringLiteral("Jingle.mp3")).isEmpty());
    // References match by exact case: this user's jingle.mp3 is a different name and must survive
    // the clearing.
    EXPECT_EQ(document()->users.allUsers[1].voicemailBusy, QStringLiteral("jingle.mp3"));
    EXPECT_TRUE(notifications.keys().isEmpty());
    EXPECT_EQ(site().saveCount, 0); // saved only with the configuration
}

TEST_F(MusicRemovalTest, UnusedFileGetsThePlainConfirmationAndLeavesTheDocument)
{
    // The pointer is kept to show at the end that no new document was set, not merely an equal
    // one.
    const auto before = document();
    const OrvoMusic welcome = *MusicController::getMusicFromName(container, QStringLiteral("welcome.mp3"));
    runTask(musics->removeMusic(dialogs, welcome));
    ASSERT_EQ(dialogs->prompts.size(), 1);
    EXPECT_TRUE(dialogs->prompts[0].usage.isEmpty());
    EXPECT_TRUE(server.lastRequestTo(FakeOperator::apiPath(QStringLiteral("pbx/deleteMusic/12"))));
    EXPECT_EQ(shownNames(), QStringList{"Jingle.mp3"});
    EXPECT_EQ(document(), before);
}

TEST_F(MusicRemovalTest, ClosingTheConfirmationChangesNothing)
{
    const auto before = document();
    // With no presses the scripted dialog ends without running the action, as when the user closes
    // it.
    dialogs->presses = 0;
    runTask(musics->removeMusic(dialogs, jingle));
    EXPECT_TRUE(server.requestsTo(deletePath).isEmpty());
    EXPECT_EQ(document(), before);
    EXPECT_EQ(site().musics.size(), 2);
}

TEST_F(MusicRemovalTest, FailedDeleteKeepsTheDialogOpenAndTheDocument)
{
    const auto before = document();
    // Only the first DELETE fails. The second press meets the service's normal answer, which gives
    // the outcomes false and then true.
    server.respondOnce("DELETE", deletePath, FakeResponse::error(500, QStringLiteral("boom")));
    dialogs->presses = 2;
    runTask(musics->removeMusic(dialogs, jingle));
    EXPECT_EQ(dialogs->pressOutcomes, (QList<bool>{false, true}));
    EXPECT_EQ(server.requestsTo(deletePath).size(), 2);
    EXPECT_TRUE(MusicUsageUtils::scan(*document(), QStringLiteral("Jingle.mp3")).isEmpty());
    // The scan above shows that the references were cleared, and the new pointer shows that this
    // was done by setting another document.
    EXPECT_NE(document(), before);
}

TEST_F(MusicRemovalTest, FailedReloadAfterDeleteStillClearsAndIsReported)
{
    // This answer is permanent, unlike respondOnce, so the reload after the deletion fails too.
    // The file is already gone by then, so the press still counts as a success, the references are
    // cleared, and the failed reload is only reported.
    server.respond("GET", kListPath, FakeResponse::error(500, QStringLiteral("down")));
    runTask(musics->removeMusic(dialogs, jingle));
    EXPECT_EQ(dialogs->pressOutcomes, QList<bool>{true});
    EXPECT_TRUE(server.lastRequestTo(deletePath));
    EXPECT_TRUE(MusicUsageUtils::scan(*document(), QStringLiteral("Jingle.mp3")).isEmpty());
    EXPECT_EQ(notifications.keys(), QStringList{"notifications.error"});
    EXPECT_TRUE(console.contains(QStringLiteral("MusicController.removeMusic error : ")));
}

TEST_F(MusicRemovalTest, ReferencesAreLookedUpWhenConfirmed)
{
    // The document changes while the confirmation is open: a new reference appears and an
    // old one goes. The clearing follows the document as it is then.
    auto changed = std::make_shared<models::AccountConfig>(*document());
    changed->groups.allGroups[1].moh = QStringLiteral("Jingle.mp3");
    changed->users.allUsers[0].voicemailUna = QStringLiteral("welcome.mp3");
    // Swaps the document after the prompt has been built and before confirm is pressed, which is
    // the moment when a usage list made earlier goes out of date.
    struct EditingDialogs : ScriptedMusicDialogs
    {
        std::function<void()> edit;
        QCoro::Task<> confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm) override
        {
            edit();
            auto confirmation = ScriptedMusicDialogs::confirmRemoval(std::move(prompt), std::move(confirm));
            co_await std::move(confirmation);
        }
    };
    auto editing = std::make_shared<EditingDialogs>();
    editing->edit = [&] { container.get(accountConfigControllerProvider).setValue(changed); };
    runTask(musics->removeMusic(editing, jingle));
    EXPECT_EQ(document()->groups.allGroups[1].moh, QString());
    // This place held a reference when the prompt was built and now names another file. Clearing
    // the places found earlier would wipe it by mistake.
    EXPECT_EQ(document()->users.allUsers[0].voicemailUna, QStringLiteral("welcome.mp3"));
    EXPECT_TRUE(MusicUsageUtils::scan(*document(), QStringLiteral("Jingle.mp3")).isEmpty());
}

TEST_F(MusicRemovalTest, DeleteRetriesOnceAfterATokenRefresh)
{
    // Only the first DELETE is refused as unauthorized. The removal must renew the token and send
    // the request once more, so two requests with different tokens are expected, the second with
    // the session's current one.
    server.unauthorizedOnce("DELETE", deletePath);
    runTask(musics->removeMusic(dialogs, jingle));
    const auto tries = server.requestsTo(deletePath);
    ASSERT_EQ(tries.size(), 2);
    EXPECT_NE(tries[0].bearerToken(), tries[1].bearerToken());
    EXPECT_EQ(tries[1].bearerToken(), login().siteState()->token);
    EXPECT_EQ(shownNames(), QStringList{"welcome.mp3"});
}

} // namespace
} // namespace halix::test
