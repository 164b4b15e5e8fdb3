// The player's texts, slider and button rules, and its downloads.
#include "FakeAudioPlayer.h"
#include "MusicFixture.h"

#include "controllers/music/OrvoMusicPlayerState.h"
#include "support/FinishedAnswers.h"
#include "support/Fixtures.h"
#include "utils/Tasks.h"
#include "utils/music/QtAudioPlayer.h"

#include <QTest>

namespace halix::test {
namespace {

using models::OrvoMusic;
using State = AudioPlayer::State;

// Milliseconds are cut to whole seconds, not rounded: 65999 gives 65 s, shown as 0:01:05. Hours
// are not padded and may take two digits: 36061000 ms is 36061 s, that is 10 h, 1 min and 1 s. An
// unknown time reads like zero.
TEST(MusicPlayerTexts, TimeText)
{
    const QList<std::pair<std::optional<qint64>, const char*>> cases{
        {std::nullopt, "0:00:00"}, {0, "0:00:00"},       {999, "0:00:00"},     {65000, "0:01:05"},
        {65999, "0:01:05"},        {3599000, "0:59:59"}, {3600000, "1:00:00"}, {36061000, "10:01:01"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(OrvoMusicPlayerState::timeText(ms), QString::fromLatin1(text)) << ms.value_or(-1);
}

TEST(MusicPlayerTexts, SliderValueAndSeek)
{
    struct Case
    {
        std::optional<qint64> position;
        std::optional<qint64> duration;
        double value;
    };
    // The value is position over duration, 32500 / 65000 = 0.5, and 0 when either is unknown. A
    // position at or past the duration gives 0 and not 1, so the slider of a finished file is back
    // at its start.
    const QList<Case> cases{
        {std::nullopt, 65000, 0}, {1000, std::nullopt, 0}, {0, 65000, 0},
        {32500, 65000, 0.5},      {65000, 65000, 0},       {70000, 65000, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OrvoMusicPlayerState::sliderValue(c.position, c.duration), c.value)
            << c.position.value_or(-1) << " / " << c.duration.value_or(-1);

    // The target is the fraction of the duration in whole milliseconds: 0.5 of 3 is 1.5 and
    // becomes 2, a third of 1000 becomes 333. Without a duration there is no target at all, which
    // differs from a target of 0.
    EXPECT_EQ(OrvoMusicPlayerState::seekTarget(0.5, 65000), 32500);
    EXPECT_EQ(OrvoMusicPlayerState::seekTarget(0.5, 3), 2); // halves away from zero
    EXPECT_EQ(OrvoMusicPlayerState::seekTarget(1.0 / 3.0, 1000), 333);
    EXPECT_FALSE(OrvoMusicPlayerState::seekTarget(0.5, std::nullopt));
}

// Puts the player state on top of a fake audio backend, so a test can report durations, positions
// and the end of a file by hand.
class MusicPlayerTest : public MusicServiceTest
{
protected:
    void SetUp() override
    {
        MusicServiceTest::SetUp();
        auto fake = std::make_unique<FakeAudioPlayer>();
        // Taken before ownership moves into the player state. The pointer is good only while that
        // state lives, so nothing may go through it after player.reset().
        audio = fake.get();
        player = std::make_unique<OrvoMusicPlayerState>(container, std::move(fake));
    }
    void TearDown() override
    {
        // The player state was built on the container, so it goes before the base fixture is torn
        // down. After a test that has already reset it, this does nothing.
        player.reset();
        MusicServiceTest::TearDown();
    }

    void select(const OrvoMusic& music) { container.get(musicSelectionControllerProvider).set(music); }

    // The flags are compared as one value, in the order play, pause, stop, so each expectation
    // fixes the whole combination.
    struct Buttons
    {
        bool play, pause, stop;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const { return {player->canPlay(), player->canPause(), player->canStop()}; }

    const OrvoMusic hold{11, QStringLiteral("attente.wav"), 3};
    const OrvoMusic welcome{12, QStringLiteral("welcome.mp3"), 2};
    FakeAudioPlayer* audio = nullptr;
    std::unique_ptr<OrvoMusicPlayerState> player;
};

TEST_F(MusicPlayerTest, NothingSelected)
{
    EXPECT_EQ(player->title(), getTranslation(QStringLiteral("music_manager.select_music")));
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
    EXPECT_EQ(player->positionText(), QStringLiteral("0:00:00"));
    EXPECT_EQ(player->durationText(), QStringLiteral("0:00:00"));
    // No duration is known here, so the seek must not reach the audio backend.
    player->seekTo(0.5);
    EXPECT_TRUE(audio->seeks.isEmpty());
}

TEST_F(MusicPlayerTest, PlaysTheDownloadedBytesAndFollowsThePlayer)
{
    signInToSite();
    select(hold);
    EXPECT_EQ(player->title(), QStringLiteral("attente.wav"));
    EXPECT_EQ(buttons(), (Buttons{true, false, false})); // while the file loads
    player->readMusic();
    // readMusic() returns before the download has ended; the buttons switch to playing once the
    // bytes have reached the backend.
    ASSERT_TRUE(waitUntil([&] { return !audio->sources.isEmpty(); }));
    EXPECT_EQ(audio->sources[0], readFixture(QStringLiteral("sample-site/music/hold-tune.mp3")));
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));

    audio->reportDuration(65000);
    EXPECT_EQ(player->positionText(), QStringLiteral("0:00:00"));
    EXPECT_EQ(player->durationText(), QStringLiteral("0:01:05"));
    EXPECT_EQ(player->sliderValue(), 0);
    player->seekTo(0.5);
    // 0.5 of the reported 65000 ms.
    EXPECT_EQ(audio->seeks, QList<qint64>{32500});

    // The slider follows what the backend reports, not what a seek asked for, so the position is
    // reported by hand here.
    audio->reportPosition(32500);
    EXPECT_DOUBLE_EQ(player->sliderValue(), 0.5);
    player->pause();
    EXPECT_EQ(buttons(), (Buttons{true, false, true}));
    EXPECT_EQ(player->positionText(), QStringLiteral("0:00:32")); // pause keeps the position
    player->play();
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));

    // The position equals the duration, and the end then resets the text to zero and leaves only
    // play enabled.
    audio->reportPosition(65000);
    audio->reportEnd();
    EXPECT_EQ(player->positionText(), QStringLiteral("0:00:00"));
    EXPECT_EQ(player->sliderValue(), 0);
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));

    // Playing again after the end needs no second readMusic(). Stopping at 12000 ms goes back to
    // zero, where a pause would have kept 0:00:12.
    player->play();
    audio->reportPosition(12000);
    player->stopMusic();
    EXPECT_EQ(player->positionText(), QStringLiteral("0:00:00"));
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
}

TEST_F(MusicPlayerTest, TheLatestTapPlays)
{
    signInToSite();
    const QString holdPath = FakeOperator::apiPath(QStringLiteral("pbx/getMusic/11"));
    // Holds the first download open long enough for the second one to overtake it.
    server.delay("GET", holdPath, 500);
    FinishedAnswers answers;
    select(hold);
    player->readMusic();
    // The first request must have arrived before the selection changes, or the two downloads might
    // never overlap and the test would prove nothing.
    ASSERT_TRUE(server.waitForRequests(holdPath));
    select(welcome);
    player->readMusic();
    ASSERT_TRUE(waitUntil([&] { return audio->sources.size() == 1; }));
    // Checking before the slow answer has come would pass even if its bytes were played later.
    ASSERT_TRUE(answers.waitFor(holdPath)) << "the slow answer never came";
    EXPECT_EQ(audio->sources, QList<QByteArray>{readFixture(QStringLiteral("sample-site/music/welcome.mp3"))});
    EXPECT_EQ(player->title(), QStringLiteral("welcome.mp3"));
}

TEST_F(MusicPlayerTest, ADownloadAnsweredAfterAStopDoesNotPlay)
{
    signInToSite();
    const QString holdPath = FakeOperator::apiPath(QStringLiteral("pbx/getMusic/11"));
    server.delay("GET", holdPath, 300);
    FinishedAnswers answers;
    select(hold);
    player->readMusic();
    ASSERT_TRUE(server.waitForRequests(holdPath));
    // The download is still pending here, so the stop has to make its later answer count for
    // nothing, besides halting playback.
    player->stopMusic();
    // Without a selection play is disabled too, hence three false flags below.
    container.get(musicSelectionControllerProvider).set(std::nullopt);
    ASSERT_TRUE(answers.waitFor(holdPath)) << "the slow answer never came";
    EXPECT_TRUE(audio->sources.isEmpty());
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

// A download that fails, or bytes the player cannot play, leave the file that played playing.
TEST_F(MusicPlayerTest, FailedDownloadOrUnplayableBytesKeepThePlayback)
{
    const struct
    {
        const char* name;
        FakeResponse answer;
    } cases[] = {
        {"refused download", FakeResponse::error(500, QStringLiteral("down"))},
        {"unplayable bytes", FakeResponse::text(200, "bad audio", "application/octet-stream")},
    };
    signInToSite();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round counts from zero: the good download of music 11 brings the size to 1, and the
        // failing one must leave it there.
        audio->sources.clear();
        select(hold);
        player->readMusic();
        ASSERT_TRUE(waitUntil([&] { return audio->sources.size() == 1; }));
        // Replaces the answer for music 12 only; music 11 still downloads normally in the next
        // round.
        server.respond("GET", FakeOperator::apiPath(QStringLiteral("pbx/getMusic/12")), c.answer);
        FinishedAnswers answers;
        select(welcome);
        player->readMusic();
        ASSERT_TRUE(answers.waitFor(FakeOperator::apiPath(QStringLiteral("pbx/getMusic/12"))));
        // The answer may have ended before the player state has handled it, so pending events run
        // before the checks.
        processEvents(5);
        EXPECT_EQ(audio->sources.size(), 1);
        EXPECT_TRUE(player->isPlaying());
        // Both failures stay silent towards the user.
        EXPECT_TRUE(notifications.keys().isEmpty());
        server.clearRequests();
    }
}

TEST_F(MusicPlayerTest, ClosingStops)
{
    signInToSite();
    select(hold);
    player->readMusic();
    ASSERT_TRUE(waitUntil([&] { return player->isPlaying(); }));
    // The backend is destroyed together with the player state, so the shared counter is copied out
    // to be read afterwards.
    const std::shared_ptr<int> stops = audio->stops;
    // Stops may have been counted already, so the check is for exactly one more.
    const int before = *stops;
    player.reset();
    EXPECT_EQ(*stops, before + 1);
}

// The platform player, without an audio device: it decodes the bytes and plays them, and
// takes bad bytes, seeks and stops without blocking (a hang ends the test program at its
// time limit).
TEST(QtAudioPlayerTest, PlaysFromMemoryWithoutBlocking)
{
    const QByteArray bytes = readFixture(QStringLiteral("sample-site/music/hold-tune.mp3"));
    {
        // The inner scope makes the player's destruction part of what must not block.
        QtAudioPlayer player;
        bool loaded = false;
        // The lambda object is gone at the end of this statement while its coroutine may still be
        // suspended. The values therefore come in as parameters, which live in the coroutine's
        // frame, and not as captures, which would dangle.
        startDetached([](QtAudioPlayer* p, QByteArray b, bool* done) -> QCoro::Task<> {
            *done = co_await p->load(b);
        }(&player, bytes, &loaded));
        ASSERT_TRUE(waitUntil([&] { return loaded; })) << "the file does not load";
        player.resume();
        EXPECT_TRUE(waitUntil([&] { return player.position() > 0; })) << "no playback";
        // The stream's length is known once the decoder has read enough of it.
        EXPECT_TRUE(waitUntil([&] { return player.duration() > 2000; })) << player.duration();
        player.seek(1000);
        // Bytes it cannot play are refused and what played plays on.
        std::optional<bool> refused;
        // The optional tells a load that has not ended from one that was refused; a plain bool
        // would be false in both cases.
        startDetached([](QtAudioPlayer* p, std::optional<bool>* answer) -> QCoro::Task<> {
            *answer = co_await p->load(QByteArray("not audio"));
        }(&player, &refused));
        ASSERT_TRUE(waitUntil([&] { return refused.has_value(); })) << "the load never ends";
        EXPECT_FALSE(*refused);
        EXPECT_EQ(player.state(), AudioPlayer::State::playing);
        player.pause();
        player.stop();
        EXPECT_EQ(player.state(), AudioPlayer::State::stopped);
    }
}

} // namespace
} // namespace halix::test
