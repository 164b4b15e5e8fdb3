/*
 * Checks how state is held and shared: holders notify observers of changed values, and containers
 * make holders from providers and drop the unobserved ones. Derived holders follow one part of a
 * source, async holders keep the result of the latest load, and coalescers merge repeated requests
 * into one run. Disposal and coalesced runs are deferred to the event loop, so the tests call
 * processEvents() to let a turn pass and check the state before and after it.
 */
#include "state/Container.h"
#include "state/AsyncHolder.h"
#include "state/Coalescer.h"
#include "support/ConsoleCapture.h"

#include <QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace halix::state;
using halix::test::processEvents;
using halix::test::waitUntil;

namespace {

// Two independent fields, so that a holder derived from users can be shown to ignore a change of
// rooms.
struct Section
{
    int users = 0;
    int rooms = 0;
    bool operator==(const Section&) const = default;
};

using IntHolder = Holder<int>;
using SectionHolder = Holder<Section>;
using UsersHolder = DerivedHolder<SectionHolder, int>;

// Shared by all tests in the process and raised by each run of the default counter factory, so a
// test sets it to 0 before counting.
int madeCount = 0;
const Provider<IntHolder> counterProvider{"counter", [](Container&) {
                                              ++madeCount;
                                              return std::make_unique<IntHolder>(0);
                                          }};
// The final true keeps the holder while nobody observes it; counterProvider leaves it out, so its
// holder goes after an unobserved turn.
const Provider<IntHolder> keptProvider{"kept", [](Container&) { return std::make_unique<IntHolder>(0); }, true};
const Provider<SectionHolder> documentProvider{"document", [](Container&) { return std::make_unique<SectionHolder>(); },
                                               true};
// The factory fetches its source from the container it is given, so each container derives from
// its own document.
const Provider<UsersHolder> usersProvider{"users", [](Container& c) {
                                              return std::make_unique<UsersHolder>(
                                                  c.get(documentProvider), [](const Section& s) { return s.users; });
                                          }};

} // namespace

TEST(Holder, NotifiesOnlyWhenTheValueDiffers)
{
    struct Case
    {
        const char* name;
        std::function<int()> run; // returns the number of notifications
        int expected;
    };
    const std::vector<Case> cases = {
        {"same int",
         [] {
             IntHolder h(1);
             int n = 0;
             auto s = h.observe([&](int) { ++n; });
             h.set(1);
             return n;
         },
         0},
        {"different int",
         [] {
             IntHolder h(1);
             int n = 0;
             auto s = h.observe([&](int) { ++n; });
             h.set(2);
             // Only the first call changes the value, from 1 to 2. This one finds 2 already there
             // and adds no notification.
             h.set(2);
             return n;
         },
         1},
        {"same pointer",
         [] {
             auto p = std::make_shared<const int>(5);
             Holder<std::shared_ptr<const int>> h(p);
             int n = 0;
             auto s = h.observe([&](const auto&) { ++n; });
             h.set(p);
             return n;
         },
         0},
        {"equal content, other pointer",
         [] {
             Holder<std::shared_ptr<const int>> h(std::make_shared<const int>(5));
             int n = 0;
             auto s = h.observe([&](const auto&) { ++n; });
             // Shared pointers compare by address, so a new object counts as a change although it
             // also holds 5.
             h.set(std::make_shared<const int>(5));
             return n;
         },
         1},
        {"ended subscription",
         [] {
             IntHolder h(1);
             int n = 0;
             {
                 auto s = h.observe([&](int) { ++n; });
             }
             // The subscription ended with the block above, so this change has nobody to tell.
             h.set(2);
             return n;
         },
         0},
        {"observer ends another during notify",
         [] {
             IntHolder h(1);
             int n = 0;
             // Declared before the first observer, whose callback refers to it, and filled in only
             // afterwards. When the value changes, the first callback ends this subscription
             // before its turn comes, so the count is 1; an observer still called after its end
             // would make it 2.
             Subscription second;
             auto first = h.observe([&](int) {
                 ++n;
                 second.reset();
             });
             second = h.observe([&](int) { ++n; });
             h.set(2);
             return n;
         },
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(Container, MakesOnFirstUseAndDisposesUnobservedHoldersOnTheNextTurn)
{
    Container container;
    madeCount = 0;

    // The reference from get() is used at once and not kept, since an unobserved holder lasts only
    // until the turn ends.
    container.get(counterProvider).set(7);
    container.get(counterProvider); // same turn: same holder
    EXPECT_EQ(madeCount, 1);
    EXPECT_EQ(container.get(counterProvider).get(), 7);

    processEvents();
    // exists() must only look. If it made the holder, madeCount would not be 2 below.
    EXPECT_FALSE(container.exists(counterProvider)) << "unobserved holder survived the turn";
    EXPECT_EQ(container.get(counterProvider).get(), 0) << "re-created holder must start fresh";
    EXPECT_EQ(madeCount, 2);

    {
        // The holder made just above is still there in this turn. Observing it now is what carries
        // it over the next one.
        auto sub = container.get(counterProvider).observe([](int) {});
        processEvents();
        EXPECT_TRUE(container.exists(counterProvider)) << "observed holder was disposed";
        container.get(counterProvider).set(3);
    }
    EXPECT_TRUE(container.exists(counterProvider)) << "disposal must wait for the next turn";
    processEvents();
    EXPECT_FALSE(container.exists(counterProvider));

    container.get(keptProvider).set(9);
    processEvents();
    ASSERT_TRUE(container.exists(keptProvider));
    EXPECT_EQ(container.get(keptProvider).get(), 9);
}

// Between the two subscriptions the holder has no observer, which makes it due for disposal. The
// second one arrives before the turn ends and must save it. The value tells the two outcomes
// apart: 4 means the same holder, 0 a new one.
TEST(Container, ResubscribingInTheSameTurnKeepsTheHolder)
{
    Container container;
    auto first = std::make_unique<Subscription>(container.get(counterProvider).listen([] {}));
    container.get(counterProvider).set(4);
    first.reset();
    auto second = container.get(counterProvider).listen([] {});
    processEvents();
    ASSERT_TRUE(container.exists(counterProvider));
    EXPECT_EQ(container.get(counterProvider).get(), 4);
}

TEST(Container, SubscriptionOutlivingItsContainerEndsQuietly)
{
    Subscription sub;
    {
        Container container;
        // Uses the kept provider, so the holder goes because its container does, not because it
        // was unobserved.
        sub = container.get(keptProvider).listen([] {});
        EXPECT_TRUE(sub.active());
    }
    EXPECT_FALSE(sub.active());
    // Ending it again must do nothing, as the holder it pointed to is gone.
    sub.reset();
}

TEST(Container, AnOverrideReplacesTheDefaultInThatContainerOnly)
{
    Container overridden;
    Container plain;
    const auto seven = [](Container&) { return std::make_unique<IntHolder>(7); };
    auto& before = overridden.get(keptProvider);
    before.set(3);
    // Replaces the holder behind `before`, so that reference must not be used from here on.
    overridden.override(keptProvider, seven);
    EXPECT_EQ(overridden.get(keptProvider).get(), 7) << "a holder made before is replaced";
    EXPECT_EQ(plain.get(keptProvider).get(), 0);

    madeCount = 0;
    overridden.override(counterProvider, seven);
    // Here the override comes before any holder exists, so the first one is already made by the
    // new factory and madeCount stays 0.
    auto subscription = overridden.listen(counterProvider, [] {});
    EXPECT_EQ(overridden.get(counterProvider).get(), 7);
    EXPECT_EQ(madeCount, 0) << "the default factory is not run";
}

TEST(DerivedHolder, StaysQuietWhenAnotherSectionChanges)
{
    Container container;
    auto& users = container.get(usersProvider);
    std::vector<int> seen;
    auto sub = users.observe([&](int v) { seen.push_back(v); });

    struct Step
    {
        Section document;
        // The whole history up to this step, not just what the step adds: after {2, 6} it is still
        // {2}, because users stayed at 2.
        std::vector<int> expected;
    };
    const std::vector<Step> steps = {
        {{0, 5}, {}},     // rooms changed
        {{2, 5}, {2}},    // users changed
        {{2, 6}, {2}},    // rooms again
        {{3, 0}, {2, 3}}, // both
    };
    for (const auto& step : steps) {
        // observe() does not report the current value, so the first step, with users still 0,
        // leaves the list empty.
        container.get(documentProvider).set(step.document);
        EXPECT_EQ(seen, step.expected);
    }
    EXPECT_EQ(users.get(), 3);
}

TEST(DerivedHolder, KeepsItsSourceAliveAndReleasesItWhenDisposed)
{
    // Unlike documentProvider, this source is not kept when unobserved, so only the derived holder
    // can keep it alive.
    static const Provider<SectionHolder> shortLived{"shortLived",
                                                    [](Container&) { return std::make_unique<SectionHolder>(); }};
    static const Provider<UsersHolder> derived{"derived", [](Container& c) {
                                                   return std::make_unique<UsersHolder>(
                                                       c.get(shortLived), [](const Section& s) { return s.users; });
                                               }};
    Container container;
    {
        auto sub = container.get(derived).listen([] {});
        processEvents();
        EXPECT_TRUE(container.exists(shortLived)) << "a derived holder observes its source";
    }
    // Two rounds, because disposal goes link by link: the derived holder has to go first, and only
    // then is its source unobserved and due itself.
    processEvents();
    processEvents();
    EXPECT_FALSE(container.exists(derived));
    EXPECT_FALSE(container.exists(shortLived));
}

namespace {
// The timer lives in the coroutine's frame, so it lasts until the wait is over. The result arrives
// through the event loop, never inside the call.
QCoro::Task<int> answerAfter(int ms, int value)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return value;
}
QCoro::Task<int> failAfter(int ms)
{
    // Waiting first makes the failure arrive while the load is under way, so the loading state can
    // be checked before it. The exception is then passed on through the task.
    co_await answerAfter(ms, 0);
    throw std::runtime_error("APIUtils (pbx/getMusicList) : 500");
}
} // namespace

TEST(AsyncHolder, TheLatestLoadWinsAndAFailureKeepsTheLastGoodValue)
{
    AsyncHolder<int> holder;
    std::vector<AsyncValue<int>> states;
    auto sub = holder.observe([&](const AsyncValue<int>& v) { states.push_back(v); });

    // Started first but ending last: its 1 arrives after about 80 ms, when the newer load has long
    // stored 2, and must be dropped.
    auto slow = holder.load([] { return answerAfter(80, 1); });
    auto fast = holder.load([] { return answerAfter(5, 2); });
    // Waits for both loads, so that the late result has had its chance to do harm.
    ASSERT_TRUE(waitUntil([&] { return slow.isReady() && fast.isReady(); }));
    ASSERT_TRUE(holder.get().value.has_value());
    EXPECT_EQ(*holder.get().value, 2) << "the older, slower load replaced the newer one";
    EXPECT_FALSE(holder.get().loading);
    EXPECT_FALSE(states.front().value.has_value());
    EXPECT_TRUE(states.front().loading);

    auto failing = holder.load([] { return failAfter(5); });
    EXPECT_TRUE(holder.get().loading);
    EXPECT_EQ(holder.get().value, 2) << "a reload keeps the previous value while loading";
    ASSERT_TRUE(waitUntil([&] { return failing.isReady(); }));
    EXPECT_EQ(holder.get().value, 2);
    ASSERT_TRUE(holder.get().error.has_value());
    EXPECT_TRUE(holder.get().error->contains(QStringLiteral("500")));

    // A value set by hand also clears the error left by the failed load.
    holder.setValue(9);
    EXPECT_EQ(holder.get().value, 9);
    EXPECT_FALSE(holder.get().error.has_value());
}

TEST(AsyncHolder, ALocalValueSupersedesALoadInFlight)
{
    AsyncHolder<int> holder;
    auto load = holder.load([] { return answerAfter(20, 1); });
    // Set while the load is still waiting. The load runs to its end, but its 1 may no longer
    // replace the 5.
    holder.setValue(5);
    ASSERT_TRUE(waitUntil([&] { return load.isReady(); }));
    EXPECT_EQ(holder.get().value, 5);
}

// The task outlives its holder and resumes about 20 ms after the holder is gone. It must notice
// that and still complete, without writing into freed memory.
TEST(AsyncHolder, ALoadEndingAfterDisposalTouchesNothing)
{
    auto holder = std::make_unique<AsyncHolder<int>>();
    auto load = holder->load([] { return answerAfter(20, 1); });
    holder.reset();
    EXPECT_TRUE(waitUntil([&] { return load.isReady(); }));
}

TEST(Coalescer, RunsOncePerTurnHoweverOftenScheduled)
{
    int runs = 0;
    Coalescer coalescer([&] { ++runs; });
    coalescer.schedule();
    coalescer.schedule();
    coalescer.schedule();
    EXPECT_EQ(runs, 0);
    processEvents();
    EXPECT_EQ(runs, 1);

    coalescer.schedule();
    // Runs the callback at once and takes back the scheduled run, so the turn that follows adds
    // nothing to the 2.
    coalescer.flush();
    EXPECT_EQ(runs, 2);
    processEvents();
    EXPECT_EQ(runs, 2) << "a flushed refresh ran again";

    {
        Coalescer gone([&] { ++runs; });
        // Destroyed with its run still pending, which must cancel that run: the callback would
        // otherwise be called after its owner is gone.
        gone.schedule();
    }
    processEvents();
    EXPECT_EQ(runs, 2) << "a destroyed coalescer ran its callback";
}
