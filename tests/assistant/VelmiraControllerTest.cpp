/*
 * Plays whole conversations with the assistant against a scripted server: sending, receiving
 * proposals, accepting or refusing them, and dictating. A test calls the controller, waits until
 * the status shows the outcome, because answers arrive asynchronously, and then reads the status,
 * the selected dialplan, the document or the server's log. Scripted answers must be registered
 * before the call that is to use them. The conversation id and the typed request live in the
 * status, which is why some tests preset them there before they act.
 */
#include "assistant/AssistantFixture.h"

#include "controllers/site/DialplanEditorController.h"
#include "i18n/Translation.h"
#include "support/EnglishTable.h"

#include <QUrlQuery>

namespace halix::test {

namespace {
// Keeps an absent parameter (nullopt) apart from one that is present but empty, which
// queryItemValue alone would report alike.
std::optional<QString> sessionOf(const FakeRequest& request)
{
    const QUrlQuery query(QString::fromLatin1(request.query));
    if (!query.hasQueryItem(QStringLiteral("sessionID")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded);
}
} // namespace

// The id that arrives with one answer is sent with the next request and replaced by the id of that
// answer; a reset forgets it.
TEST_F(AssistantTest, ConversationIdFollowsProposalsAndReset)
{
    send(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    EXPECT_EQ(status().sessionID, QStringLiteral("session-1"));
    // The proposal is already the selected dialplan while the user has yet to decide on it.
    EXPECT_EQ(selection().selectedDialplan()->label, QStringLiteral("Proposition"));
    // Editing ends the proposition but keeps the conversation id, so the second request continues
    // the first.
    velmira().editDialplan();
    send(QStringLiteral("second"));
    // Waiting for the new id also shows that the answer's id overwrites the stored one.
    ASSERT_TRUE(waitUntil([&] { return status().sessionID == QStringLiteral("session-2"); }));
    velmira().reset();
    send(QStringLiteral("third"));
    ASSERT_TRUE(waitUntil([&] { return status().sessionID == QStringLiteral("session-3"); }));
    const auto sent = server.requestsTo(streamPath());
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sessionOf(sent[0]), std::nullopt);
    EXPECT_EQ(sessionOf(sent[1]), QStringLiteral("session-1"));
    // By then session-2 had been stored, so its absence here is the work of the reset.
    EXPECT_EQ(sessionOf(sent[2]), std::nullopt);
}

TEST_F(AssistantTest, RefusedIdIsRetriedWithoutIt)
{
    // The status is changed by copying it, altering one field and handing the copy back, so that
    // the other fields keep their values.
    VelmiraStatus s = status();
    s.sessionID = QStringLiteral("stale");
    velmira().updateState(s);
    // Only the first post is refused. The retry gets the server's standard answer, which leads to
    // a proposal.
    server.respondOnce("POST", streamPath(), FakeResponse::error(404, QStringLiteral("unknown session")));
    send(QStringLiteral("again"));
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    const auto sent = server.requestsTo(streamPath());
    // The exact count shows that there is one retry, and the ids below that it drops the refused
    // id instead of repeating it.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sessionOf(sent[0]), QStringLiteral("stale"));
    EXPECT_EQ(sessionOf(sent[1]), std::nullopt);
}

// However a stream fails, the same steps follow: waiting ends, the error text appears while the
// request is kept, and after a while the error clears by itself.
TEST_F(AssistantTest, FailuresRunTheErrorProcessThatThenClears)
{
    EnglishTable english;
    const QString errorText = getTranslation(QStringLiteral("velmira.error_message"));
    struct Case
    {
        const char* name;
        std::function<void(FakeOperator&)> script;
    };
    const QByteArray progress = velmiraEvent(1, QStringLiteral("DialPlan1"), QStringLiteral("x"));
    // The refusal is scripted for two posts so that the retry fails as well. In the other cases
    // the server answers 200 and the failure lies in the stream: a broken connection, or an end
    // that came without a proposal, whatever progress had been reported before.
    const std::vector<Case> cases{
        {"both refused", [](FakeOperator& s) { s.respond("POST", streamPath(), FakeResponse::error(500, QStringLiteral("down")), 2); }},
        {"dropped", [progress](FakeOperator& s) {
             s.respondOnce("POST", streamPath(),
                           FakeResponse::text(200, progress + progress, "text/event-stream")
                               .splitBodyAt({qsizetype(progress.size())})
                               .endWith(FakeResponse::Ending::Drop));
         }},
        {"ended without proposal", [progress](FakeOperator& s) {
             s.respondOnce("POST", streamPath(), FakeResponse::text(200, progress, "text/event-stream"));
         }},
        {"out of order then end", [](FakeOperator& s) {
             s.respondOnce("POST", streamPath(),
                           FakeResponse::text(200, velmiraEvent(0, QStringLiteral("DialPlan1"), QStringLiteral("x")),
                                              "text/event-stream"));
         }},
    };
    for (const Case& c : cases) {
        // Removes answers an earlier case may have left unused, which would otherwise be served to
        // this one.
        server.clearScripts();
        c.script(server);
        send(QStringLiteral("please"));
        ASSERT_TRUE(waitUntil([&] { return status().errorMode; })) << c.name;
        EXPECT_FALSE(status().isWaiting) << c.name;
        EXPECT_EQ(status().displayText, errorText) << c.name;
        // The request text survives the failure, so the user need not type it again.
        EXPECT_EQ(status().userRequest, QStringLiteral("please")) << c.name;
        // No call is made between the two waits: the error mode must end by itself and take its
        // text along.
        ASSERT_TRUE(waitUntil([&] { return !status().errorMode; })) << c.name;
        EXPECT_FALSE(status().displayText) << c.name;
        EXPECT_FALSE(status().dialplanPropositionMode) << c.name;
    }
}

TEST_F(AssistantTest, LateEventsChangeNothing)
{
    // A slow stream is interrupted; a later request, answered after the slow stream's
    // proposal would have come, is the only one applied.
    const auto slow = [&] {
        // The body is cut after its first byte, which keeps the stream open long enough to be
        // interrupted. The late proposal would be complete well before the fresh answer, which is
        // held back for 400.
        server.respondOnce("POST", streamPath(),
                           FakeResponse::text(200, velmiraStream(QStringLiteral("DialPlan1"), QStringLiteral("late")),
                                              "text/event-stream")
                               .splitBodyAt({1}, 50));
    };
    struct Case
    {
        const char* name;
        std::function<void()> interrupt;
    };
    // The last case interrupts with nothing, because there the second send itself has to displace
    // the running stream.
    const std::vector<Case> cases{
        {"reset", [&] { velmira().reset(); }},
        {"editor closed", [&] { velmira().cancelStream(); }},
        {"new request", [] {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        server.clearScripts();
        slow();
        send(QStringLiteral("slow"));
        // Makes sure that a stream is really running, since interrupting nothing would prove
        // nothing.
        ASSERT_TRUE(velmira().hasStream()) << c.name;
        c.interrupt();
        // Each round gets its own id, so the wait below cannot be satisfied by an id left from the
        // round before.
        const QString fresh = QStringLiteral("fresh-%1").arg(++round);
        server.respondOnce("POST", streamPath(),
                           FakeResponse::text(200, velmiraStream(QStringLiteral("DialPlan1"), fresh), "text/event-stream")
                               .withDelay(400));
        send(QStringLiteral("fresh"));
        ASSERT_TRUE(waitUntil([&] { return status().sessionID == fresh; })) << c.name;
        // The status shows only the latest id. The console also reveals a late answer that was
        // applied and then overwritten.
        EXPECT_FALSE(console.contains(QStringLiteral("sessionID: late"))) << c.name;
        // Refuses the proposal so that the next round starts from the original dialplan.
        velmira().cancelDialplan();
    }
}

// Covers the three ways out of a proposal: cancelling puts the old dialplan back, validating keeps
// the new one and closes the panel, editing keeps the panel open with an empty request.
TEST_F(AssistantTest, CancelRestoresValidateAndEditKeep)
{
    // A copy and not a reference, because the selection is replaced when the proposal arrives.
    const Dialplan original = *selection().selectedDialplan();
    const QByteArray originalBytes = document().toBytes();
    send(QStringLiteral("change it"));
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    EXPECT_EQ(status().oldDialplan, original);
    velmira().cancelDialplan();
    EXPECT_EQ(*selection().selectedDialplan(), original);
    // Comparing the bytes of the whole document also catches traces left outside the dialplan
    // itself.
    EXPECT_EQ(document().toBytes(), originalBytes);
    EXPECT_FALSE(status().dialplanPropositionMode);

    send(QStringLiteral("change it"));
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    // Opened first, so that the closing done by validateDialplan can be seen.
    velmira().toggleOpen(true);
    velmira().validateDialplan();
    EXPECT_FALSE(status().isOpened);
    EXPECT_EQ(selection().selectedDialplan()->label, QStringLiteral("Proposition"));
    // An accepted plan has to be in the document as well as in the selection.
    EXPECT_EQ(document().dialplans.allDialPlans.at(0).label, QStringLiteral("Proposition"));

    velmira().toggleOpen(true);
    send(QStringLiteral("again"));
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    velmira().editDialplan();
    EXPECT_TRUE(status().isOpened);
    EXPECT_TRUE(status().userRequest.isEmpty());
    EXPECT_FALSE(status().dialplanPropositionMode);
}

TEST_F(AssistantTest, TwoTranscriptionsAppendWithBlanks)
{
    for (int i = 0; i < 2; ++i) {
        velmira().toggleTalkingMode(true, wavPath());
        EXPECT_TRUE(status().talkingMode);
        // Switching off stops the recording and starts the transcription. Talking mode ends at
        // once, while isWaiting stays set until the text is in.
        velmira().toggleTalkingMode(false, wavPath());
        EXPECT_FALSE(status().talkingMode);
        ASSERT_TRUE(waitUntil([&] { return !status().isWaiting; }));
    }
    const QString sentence = velmiraSentence(QStringLiteral("fr")) + QStringLiteral(" (1000 ms)");
    // Each transcription brings its own leading blank, even into an empty request: " A" after the
    // first round and " A A" after the second.
    EXPECT_EQ(status().userRequest, QLatin1Char(' ') + sentence + QLatin1Char(' ') + sentence);
}

TEST_F(AssistantTest, FailedTranscriptionKeepsTheRequest)
{
    VelmiraStatus s = status();
    s.userRequest = QStringLiteral("typed");
    velmira().updateState(s);
    server.respondOnce("GET", transcribePath(), FakeResponse::text(500, "oops"));
    velmira().toggleTalkingMode(true, wavPath());
    velmira().toggleTalkingMode(false, wavPath());
    // Shows that a transcription was really started; otherwise the wait below would end at once
    // and the unchanged text would mean little.
    EXPECT_TRUE(status().isWaiting);
    ASSERT_TRUE(waitUntil([&] { return !status().isWaiting; }));
    EXPECT_EQ(status().userRequest, QStringLiteral("typed"));
}

TEST_F(AssistantTest, ClosingOrResettingDropsTheRecording)
{
    velmira().toggleOpen(true);
    velmira().toggleTalkingMode(true, wavPath());
    velmira().toggleOpen(false);
    EXPECT_FALSE(status().talkingMode);
    EXPECT_FALSE(status().isOpened);
    EXPECT_EQ(recorderLog->starts, 1);

    // The stop is counted only after pending events have run, so the event loop gets a turn first.
    processEvents();
    EXPECT_EQ(recorderLog->stops, 1);
    // The recording was stopped but discarded: closing the panel must not send it for
    // transcription.
    EXPECT_TRUE(server.requestsTo(transcribePath()).isEmpty());

    // A transcription that returns after a reset is dropped; the later one is kept.
    server.delay("GET", transcribePath(), 300, 1);
    // The delays are used up in the order of the requests: 300 for the transcription that the
    // reset makes obsolete, 700 for the one that counts.
    server.delay("GET", transcribePath(), 700, 1);
    velmira().toggleTalkingMode(true, wavPath());
    velmira().toggleTalkingMode(false, wavPath());
    // The first request must have reached the server before the reset, so that the reset meets a
    // running transcription and the first delay is spent on it.
    ASSERT_TRUE(server.waitForRequests(transcribePath(), 1));
    velmira().reset();
    velmira().toggleTalkingMode(true, wavPath());
    velmira().toggleTalkingMode(false, wavPath());
    ASSERT_TRUE(waitUntil([&] { return !status().userRequest.isEmpty(); }));
    EXPECT_EQ(status().userRequest, QLatin1Char(' ') + velmiraSentence(QStringLiteral("fr")) + QStringLiteral(" (1000 ms)"));
}

// A failed start is reported by a single error notification, and talking mode must not stay on
// without a recorder behind it.
TEST_F(AssistantTest, RecorderThatCannotStartShowsTheError)
{
    // Set before talking mode is switched on, because that is when the recorder is asked to start.
    recorderStarts = false;
    velmira().toggleTalkingMode(true, wavPath());
    EXPECT_FALSE(status().talkingMode);
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.error")});
}

} // namespace halix::test
