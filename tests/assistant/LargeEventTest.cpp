// An assistant event too large to read at once is read on a worker thread while its stream holds
// the events after it: they keep their order, the proposal comes after the turn that delivered
// its event, and a result that comes after its stream was cancelled changes nothing.
#include "assistant/AssistantFixture.h"

#include "i18n/Translation.h"
#include "support/EnglishTable.h"
#include "utils/FreedMemory.h"
#include "utils/Tasks.h"

#include <QThreadPool>

namespace halix::test {
namespace {

// The proposal event for DialPlan1, made large by its "dialog" text.
QByteArray largeProposalEvent()
{
    json::Json event = json::parse(velmiraEvent(4, QStringLiteral("DialPlan1"),
                                                QString::fromUtf8(velmiraProposal(QStringLiteral("DialPlan1"))),
                                                QStringLiteral("session-large"))
                                       .mid(6)
                                       .trimmed());
    event["dialog"] = std::string(2 * AIController::kMaxEventCharsReadInline, 'd');
    return "data: " + json::dump(event) + "\n\n";
}

TEST_F(AssistantTest, EventsAfterALargeProposalKeepTheirOrder)
{
    EnglishTable english;
    const QByteArray large = largeProposalEvent();
    ASSERT_GT(large.size(), AIController::kMaxEventCharsReadInline);
    // The progress text comes after the proposal: it shows over the proposal's status, and the
    // end of the stream comes after both.
    server.respondOnce(
        "POST", streamPath(),
        FakeResponse::text(200, large + velmiraEvent(10, QStringLiteral("DialPlan1"), QStringLiteral("later")),
                           "text/event-stream"));
    send(QStringLiteral("please"));
    ASSERT_TRUE(waitUntil([&] { return !velmira().hasStream() || status().errorMode; }))
        << console.all().right(2000).toStdString();

    EXPECT_TRUE(status().dialplanPropositionMode) << console.all().right(2000).toStdString();
    EXPECT_FALSE(status().errorMode);
    EXPECT_EQ(status().sessionID, QStringLiteral("session-large"));
    EXPECT_EQ(status().displayText, getTranslation(QStringLiteral("velmira.timeout_changing_llm")));
    EXPECT_EQ(selectedName(), QStringLiteral("DialPlan1"));
    EXPECT_EQ(selection().selectedDialplan()->label, QStringLiteral("Proposition"));
}

// A stream of the large proposal, watched by the assistant as a request would, and a probe that
// runs on the proposal's delivery right after the assistant's own handler.
class LargeEventStreamTest : public AssistantTest
{
protected:
    void open(std::function<void()> onProposal)
    {
        server.respond(
            "POST", streamPath(),
            FakeResponse::text(200, largeProposalEvent(), "text/event-stream").endWith(FakeResponse::Ending::KeepOpen));
        stream = SSEClient::subscribeToSSE(json::Json::object(),
                                           {{QStringLiteral("Accept"), QStringLiteral("text/event-stream")}},
                                           server.apiUrl(QStringLiteral("velmira/createOrUpdateDialplan")).toString());
        AIController::watchStream(container, *stream, selectedName());
        QObject::connect(stream.get(), &SSESubscription::event, [this, onProposal](const SSEModel&) {
            ++delivered;
            labelAtDelivery = selection().selectedDialplan()->label;
            onProposal();
        });
    }

    std::unique_ptr<SSESubscription> stream;
    int delivered = 0;
    QString labelAtDelivery;
};

TEST_F(LargeEventStreamTest, ProposalIsTakenAfterTheTurnThatDeliveredIt)
{
    const QString before = selection().selectedDialplan()->label;
    ASSERT_NE(before, QStringLiteral("Proposition"));
    open([] {});
    ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(labelAtDelivery, before) << "the proposal was read in the turn that delivered it";
    EXPECT_EQ(selection().selectedDialplan()->label, QStringLiteral("Proposition"));
    EXPECT_TRUE(stream->isActive()) << "the stream goes on after the proposal";
}

TEST_F(LargeEventStreamTest, ResultAfterTheStreamEndedChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(std::unique_ptr<SSESubscription>&)> end;
    };
    const std::vector<Case> cases{
        {"cancelled", [](std::unique_ptr<SSESubscription>& s) { s->cancel(); }},
        {"failed", [](std::unique_ptr<SSESubscription>& s) { s->failWith(QStringLiteral("given up")); }},
        {"destroyed", [](std::unique_ptr<SSESubscription>& s) { s.reset(); }},
    };
    const Dialplan before = *selection().selectedDialplan();
    const QByteArray documentBefore = document().toBytes();
    for (const Case& c : cases) {
        delivered = 0;
        open([this, &c] { c.end(stream); });
        ASSERT_TRUE(waitUntil([&] { return delivered == 1 && detachedTasksRunning() == 0; })) << c.name;
        processEvents();
        EXPECT_EQ(*selection().selectedDialplan(), before) << c.name;
        EXPECT_EQ(document().toBytes(), documentBefore) << c.name;
        EXPECT_FALSE(status().dialplanPropositionMode) << c.name;
        stream.reset();
    }
}

// The memory a large proposal held goes back to the system whether the proposal is dropped
// (its stream ended while it was read), applied, or applied and then cancelled.
TEST_F(LargeEventStreamTest, MemoryIsGivenBackAfterALargeProposal)
{
    const auto givenBackAfter = [](const std::function<void()>& act) {
        // What earlier tests let go of is given back first.
        processEvents();
        QThreadPool::globalInstance()->waitForDone();
        processEvents();
        QThreadPool::globalInstance()->waitForDone();
        const int before = FreedMemory::givenBackCount();
        act();
        return waitUntil([&] { return FreedMemory::givenBackCount() > before; });
    };
    EXPECT_TRUE(givenBackAfter([this] {
        open([this] { stream->cancel(); });
        ASSERT_TRUE(waitUntil([&] { return delivered == 1 && detachedTasksRunning() == 0; }));
        EXPECT_FALSE(status().dialplanPropositionMode);
    })) << "dropped";
    stream.reset();
    EXPECT_TRUE(givenBackAfter([this] {
        open([] {});
        ASSERT_TRUE(waitUntil([&] { return status().dialplanPropositionMode; }));
    })) << "applied";
    EXPECT_TRUE(givenBackAfter([this] { velmira().cancelDialplan(); })) << "cancelled";
    EXPECT_NE(selection().selectedDialplan()->label, QStringLiteral("Proposition"));
}

} // namespace
} // namespace halix::test

namespace halix::test {
namespace {

// An event's reading counts the event's own text, held while it is read, in its budget, as a
// document's reading counts its text: a tree that would fit the budget of the event's UTF-8 alone,
// but not beside the event as received, is refused. So is a proposal's, beside the event it came in.
QString eventPaddedWith(int arrays, const QString& answer = QString(200000, QLatin1Char('a')))
{
    // Empty arrays take many times their text in the tree; the answer about its text.
    return QStringLiteral(R"({"messageType": 1, "answer": ")") + answer +
           QStringLiteral(R"(", "dialplanName": "DialPlan1", "pad": [)") + QStringLiteral("[],").repeated(arrays) +
           QStringLiteral("[]]}");
}

// How many arrays make `text(arrays)` read when only its UTF-8 counts, but not beside its UTF-16.
std::optional<int> arraysWithinTheUtf8Alone(const std::function<QString(int)>& text)
{
    for (int arrays = 20000; arrays <= 200000; arrays += 5000) {
        const QByteArray utf8 = text(arrays).toUtf8();
        const std::string_view view(utf8.constData(), std::size_t(utf8.size()));
        std::optional<json::ReadError> error;
        if (json::tryParse(view, error).has_value() &&
            !json::tryParse(view, error, std::size_t(utf8.size()) * sizeof(QChar)).has_value())
            return arrays;
    }
    return std::nullopt;
}

bool refusedForItsBudget(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what()).contains(QStringLiteral("times its size"));
    }
    return false;
}

TEST(AssistantEventReading, CountsTheEventsOwnTextInItsBudget)
{
    const std::optional<int> arrays = arraysWithinTheUtf8Alone([](int n) { return eventPaddedWith(n); });
    ASSERT_TRUE(arrays.has_value());
    const AIController::ReadEvent read = AIController::readEvent(eventPaddedWith(*arrays), QStringLiteral("DialPlan1"));
    ASSERT_TRUE(read.failure);
    EXPECT_TRUE(refusedForItsBudget(read.failure));
    // A lighter event of the same kind is read.
    EXPECT_FALSE(AIController::readEvent(eventPaddedWith(*arrays / 4), QStringLiteral("DialPlan1")).failure);
}

TEST(AssistantEventReading, CountsTheEventBesideTheProposalItCarries)
{
    // The proposal in the answer is padded; the event around it is the answer escaped.
    const auto proposal = [](int arrays) {
        return QStringLiteral(R"({"name": "DialPlan1", "label": ")") + QString(200000, QLatin1Char('a')) +
               QStringLiteral(R"(", "pad": [)") + QStringLiteral("[],").repeated(arrays) + QStringLiteral("[]]}");
    };
    const auto event = [&](int arrays) {
        json::Json e = json::Json::object();
        e["messageType"] = 4;
        e["answer"] = proposal(arrays).toStdString();
        e["dialplanName"] = "DialPlan1";
        return QString::fromUtf8(json::dump(e));
    };
    // Read as the answer alone would be; refused beside the event.
    std::optional<int> arrays;
    for (int n = 20000; n <= 200000 && !arrays; n += 5000) {
        VelmiraDialplanResponse response;
        response.messageType = 4;
        response.dialplanName = QStringLiteral("DialPlan1");
        response.answer = proposal(n);
        const QString data = event(n);
        const auto readsWith = [&](std::size_t alsoHeld) {
            return !VelmiraController::readProposal(response, QStringLiteral("DialPlan1"), alsoHeld)
                        .refusal.contains(QStringLiteral("times its size"));
        };
        const bool alone = readsWith(0);
        const bool beside = readsWith(std::size_t(data.size()) * sizeof(QChar));
        if (alone && !beside)
            arrays = n;
    }
    ASSERT_TRUE(arrays.has_value());
    const AIController::ReadEvent read = AIController::readEvent(event(*arrays), QStringLiteral("DialPlan1"));
    ASSERT_FALSE(read.failure);
    ASSERT_TRUE(read.proposal.has_value());
    EXPECT_TRUE(read.proposal->refusal.contains(QStringLiteral("times its size")))
        << read.proposal->refusal.toStdString();
}

} // namespace
} // namespace halix::test
