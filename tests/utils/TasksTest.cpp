/*
 * Pins down what startDetached does with a coroutine that nobody awaits. A value goes to the
 * callback only while the context object lives, a plain exception is written to the console even
 * after the context is gone, and an ApiError adds no console line. Each test starts a second task
 * on a separate context to learn when the event loop has turned, then compares what was recorded.
 * The last test does the same for a member coroutine whose owner may be deleted while it is
 * suspended.
 */
#include "utils/Tasks.h"
#include "state/LifetimeGuard.h"
#include "support/ConsoleCapture.h"
#include "utils/ApiUtils.h"

#include "support/NextTimeout.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace halix {
namespace {

enum class Ending { value, failure, restFailure };

// Ends on the next event-loop turn with 7, a failure or a REST failure.
QCoro::Task<int> endOnNextTurn(Ending ending)
{
    QTimer timer;
    // A zero timeout still fires only from the event loop, so the caller regains control at the
    // await and can delete the context before the task ends.
    timer.setSingleShot(true);
    timer.start(0);
    co_await test::nextTimeout(&timer);
    if (ending == Ending::failure)
        throw std::runtime_error("disk full");
    if (ending == Ending::restFailure)
        throw ApiError(QStringLiteral("APIUtils (x): refused"));
    co_return 7;
}

struct DetachedCase
{
    const char* name;
    Ending ending;
    bool contextDeleted;
    // The last two fields are expectations: the values the callback should get and the exact lines
    // the console should hold.
    QList<int> received;
    QStringList console;
};

class DetachedTaskTest : public testing::TestWithParam<DetachedCase>
{
};

TEST_P(DetachedTaskTest, ResultReachesOnlyALiveContextAndFailuresReachTheConsole)
{
    const DetachedCase& c = GetParam();
    test::ConsoleCapture console;
    auto context = std::make_unique<QObject>();
    // The callback holds its own reference to the list, so neither side depends on the context's
    // lifetime.
    auto received = std::make_shared<QList<int>>();
    bool ended = false;
    QObject endWatch;
    startDetached(endOnNextTurn(c.ending), context.get(), [received](int value) { received->append(value); });
    // A second task tells when the event-loop turn has passed.
    startDetached(endOnNextTurn(Ending::value), &endWatch, [&ended](int) { ended = true; });
    if (c.contextDeleted)
        context.reset();
    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    test::processEvents();
    EXPECT_EQ(*received, c.received);
    EXPECT_EQ(console.lines(), c.console);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetachedTaskTest,
    testing::Values(DetachedCase{"value_to_live_context", Ending::value, false, {7}, {}},
                    DetachedCase{"value_after_context_deleted_goes_nowhere", Ending::value, true, {}, {}},
                    DetachedCase{"failure_is_written", Ending::failure, false, {}, {"disk full"}},
                    DetachedCase{
                        "failure_after_context_deleted_is_still_written", Ending::failure, true, {}, {"disk full"}},
                    DetachedCase{"rest_failure_was_written_by_the_client", Ending::restFailure, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An owner whose member coroutine changes it after an await.
class Counter : public QObject
{
public:
    explicit Counter(std::shared_ptr<int> touches) : m_touches(std::move(touches)) {}
    // The guard is ended before any member is destroyed, so a suspended countLater finds its watch
    // expired.
    ~Counter() override { m_alive.end(); }

    QCoro::Task<> countLater()
    {
        // Both locals are taken while the owner surely exists; after the await, only they may be
        // used until the watch has been checked.
        state::LifetimeGuard::Watch alive = m_alive.watch();
        const std::shared_ptr<int> touches = m_touches;
        co_await endOnNextTurn(Ending::value);
        if (alive.expired())
            co_return;
        ++*touches;
    }

private:
    std::shared_ptr<int> m_touches;
    state::LifetimeGuard m_alive;
};

TEST(DetachedTask, AMemberTaskWhoseOwnerIsDeletedDoesNothingAfterwards)
{
    for (const bool deleted : {false, true}) {
        auto touches = std::make_shared<int>(0);
        auto counter = std::make_unique<Counter>(touches);
        bool ended = false;
        startDetached(counter->countLater(), counter.get(), [&ended] { ended = true; });
        // Unlike the counter, this context outlives both runs, so turned is set even when the
        // counter's own callback is dropped.
        QObject endWatch;
        bool turned = false;
        startDetached(endOnNextTurn(Ending::value), &endWatch, [&turned](int) { turned = true; });
        if (deleted)
            counter.reset();
        ASSERT_TRUE(test::waitUntil([&] { return turned; }));
        test::processEvents();
        EXPECT_EQ(*touches, deleted ? 0 : 1) << "deleted " << deleted;
        EXPECT_EQ(ended, !deleted) << "deleted " << deleted;
    }
}

} // namespace
} // namespace halix
