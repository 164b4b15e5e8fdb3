/*
 * Exercises the controllers that hold the dialplan list and the selected dialplan, which both work
 * on one account document kept in a state container. A fixture puts a document in the container,
 * then counts how often the document is written and how often the selection notifies. Tests change
 * things through one controller, read them back and compare the counts, so an edit that writes
 * twice, or writes when nothing changed, fails. Module places and links are compared as short
 * texts rather than as whole modules.
 */
#include "EditorTestModules.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanRefreshController.h"
#include "controllers/site/DialplansController.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;

// A container with a document, the three holders observed, and a count of documents set.
struct Holders
{
    // The document is set before the listeners are attached, so the counts start at 0 and show
    // what the test itself causes.
    explicit Holders(QList<Dialplan> dialplans)
    {
        setDocument(container, std::move(dialplans));
        writesSubscription = store.listen([this] { ++writes; });
        selectionSubscription = selection.listen([this] { ++selectionNotified; });
    }

    QList<ModulePtr> modules(const QString& name = QStringLiteral("DialPlan1")) const
    {
        return dialplans.getDialplan(name)->modules;
    }

    // The container comes first because members are initialised in declaration order and the three
    // references below are taken from it.
    state::Container container;
    AccountConfigController& store = container.get(accountConfigControllerProvider);
    DialplansController& dialplans = container.get(dialplansControllerProvider);
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    int writes = 0;
    int selectionNotified = 0;
    // The subscriptions come last and so are destroyed first, while the counters their callbacks
    // write to still exist.
    state::Subscription writesSubscription;
    state::Subscription selectionSubscription;
};

// The names already in use and the name the next added dialplan must get.
struct NewNameCase
{
    const char* name;
    QStringList existing;
    const char* expected;
};

class NewDialplanName : public ::testing::TestWithParam<NewNameCase>
{
};

TEST_P(NewDialplanName, IsTheSmallestFreeNumberWithOneStartModule)
{
    QList<Dialplan> existing;
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid during the call.
    for (const QString& n : GetParam().existing)
        existing.append(dialplan(n.toLatin1().constData(), {startAt(60, 1)}));
    Holders h(existing);
    const auto added = h.dialplans.addNewDialplan(QStringLiteral("New"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(h.writes, 1);
    const auto stored = h.dialplans.getDialplan(added->name);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->label, QStringLiteral("New"));
    EXPECT_TRUE(stored->allowedUsers.isEmpty());
    ASSERT_EQ(stored->modules.size(), 1);
    EXPECT_EQ(stored->modules[0]->moduleType(), QStringLiteral("Start"));
    // A new start module stands at column 160, beyond the editor's grid of 120 columns. Opening
    // the editor moves it to 60,1, which the EditorOpening test checks.
    EXPECT_EQ(placesText(stored->modules), QStringLiteral("Module0 160,1"));
    EXPECT_EQ(h.dialplans.list().size(), existing.size() + 1);
}

// With 1 and 3 taken, 2 is the first free number. The order of the list plays no part, and
// DialPlan01 does not take number 1, because the exact text of the name counts.
INSTANTIATE_TEST_SUITE_P(Holders, NewDialplanName,
                         ::testing::Values(NewNameCase{"none", {}, "DialPlan1"},
                                           NewNameCase{"gap", {"DialPlan1", "DialPlan3"}, "DialPlan2"},
                                           NewNameCase{"after", {"DialPlan2", "DialPlan1"}, "DialPlan3"},
                                           NewNameCase{"other_names", {"Main", "DialPlan01"}, "DialPlan1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a document there is nothing to add to: the call returns an empty result and must not
// create a document of its own.
TEST(DialplanHolders, NoDocumentWritesNothing)
{
    state::Container container;
    auto& dialplans = container.get(dialplansControllerProvider);
    EXPECT_FALSE(dialplans.addNewDialplan(QStringLiteral("New")));
    EXPECT_FALSE(container.get(accountConfigControllerProvider).get().has_value());
}

// An operation that finds nothing to change writes nothing.
struct NoWriteCase
{
    const char* name;
    // Whether DialPlan1 is selected before the operation runs; without a selection, an edit of a
    // module has no dialplan to act on.
    bool select;
    std::function<void(DialplansSelectionController&)> operation;
};

class OperationsWithoutTarget : public ::testing::TestWithParam<NoWriteCase>
{
};

TEST_P(OperationsWithoutTarget, WriteNothing)
{
    Holders h({dialplan("DialPlan1", {startAt(60, 1, "Module1"), wait("Module1", 60, 4)})});
    if (GetParam().select)
        h.selection.selectDialplan(h.dialplans.getDialplan(QStringLiteral("DialPlan1")));
    // Taken after the selection is made, so the comparison covers the operation alone.
    const auto before = h.store.get();
    GetParam().operation(h.selection);
    EXPECT_EQ(h.writes, 0);
    EXPECT_EQ(h.store.get(), before);
}

// Three situations reach the same result: a module name that the selected dialplan lacks, no
// selection at all, and a dialplan that the document does not list.
INSTANTIATE_TEST_SUITE_P(
    Holders, OperationsWithoutTarget,
    ::testing::Values(
        NoWriteCase{"update_unknown_name", true, [](auto& s) { s.updateModule(wait("Module9", 1, 1)); }},
        NoWriteCase{"fav_unknown_name", true, [](auto& s) { s.toggleFav(QStringLiteral("Module9")); }},
        NoWriteCase{"update_without_selection", false, [](auto& s) { s.updateModule(wait("Module1", 1, 1)); }},
        NoWriteCase{"fav_without_selection", false, [](auto& s) { s.toggleFav(QStringLiteral("Module1")); }},
        NoWriteCase{"add_without_selection", false, [](auto& s) { s.addModule(wait("Module2", 1, 1)); }},
        NoWriteCase{"remove_without_selection", false, [](auto& s) { s.removeModule(QStringLiteral("Module1")); }},
        NoWriteCase{"foreign_update_state", true,
                    [](auto& s) { s.updateState(dialplan("DialPlan7", {startAt(60, 1)})); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialplanHolders, RemoveModuleClearsEveryIncomingLinkInOneWrite)
{
    // Module3 is reached three times, from Module1 and from both outputs of Module2, so removing
    // it has to clear three links.
    Holders h({dialplan("DialPlan1", {startAt(60, 1, "Module1"), wait("Module1", 60, 4, "Module3"),
                                      dayNight("Module2", 64, 4, "Module3", "Module3"), hangup("Module3", 60, 8)}),
               dialplan("DialPlan2", {startAt(60, 1)})});
    h.selection.selectDialplan(h.dialplans.getDialplan(QStringLiteral("DialPlan1")));
    const auto other = h.dialplans.getDialplan(QStringLiteral("DialPlan2"));
    h.selection.removeModule(QStringLiteral("Module3"));
    EXPECT_EQ(h.writes, 1);
    const auto modules = h.modules();
    EXPECT_EQ(placesText(modules), QStringLiteral("Module0 60,1 | Module1 60,4 | Module2 64,4"));
    EXPECT_EQ(linksText(modules[0]), QStringLiteral("Module1"));
    // A single unlinked output gives an empty text, while the condition's two unlinked outputs
    // leave just the separator between them.
    EXPECT_EQ(linksText(modules[1]), QString());
    EXPECT_EQ(linksText(modules[2]), QStringLiteral("/"));
    EXPECT_EQ(h.dialplans.getDialplan(QStringLiteral("DialPlan2")), other) << "other dialplans are left alone";
    EXPECT_EQ(h.selection.selectedDialplan()->modules, modules) << "the selection reads the written record";
}

TEST(DialplanHolders, EditsWriteOneDocumentAndTheSelectionFollows)
{
    Holders h({dialplan("DialPlan1", {startAt(60, 1, "Module1"), wait("Module1", 60, 4)})});
    h.selection.selectDialplan(h.dialplans.getDialplan(QStringLiteral("DialPlan1")));
    EXPECT_EQ(h.selectionNotified, 1);
    // Held across the edits, so that the check further down can tell a new document per edit from
    // one changed in place.
    const auto firstDocument = *h.store.get();

    h.selection.updateModule(wait("Module1", 62, 5));
    h.selection.addModule(hangup("Module2", 60, 9));
    h.selection.toggleFav(QStringLiteral("Module2"));
    EXPECT_EQ(h.writes, 3);
    // One notification for selecting and one for each of the three edits.
    EXPECT_EQ(h.selectionNotified, 4);
    EXPECT_EQ(placesText(h.modules()), QStringLiteral("Module0 60,1 | Module1 62,5 | Module2 60,9"));
    EXPECT_TRUE(h.modules()[2]->shared);
    h.selection.toggleFav(QStringLiteral("Module2"));
    EXPECT_FALSE(h.modules()[2]->shared);
    EXPECT_EQ(placesText(firstDocument->dialplans.allDialPlans[0].modules),
              QStringLiteral("Module0 60,1 | Module1 60,4"))
        << "an earlier document is never changed";

    // A change made elsewhere (another holder writing the list) reaches the selection.
    QList<Dialplan> list = h.dialplans.list();
    // The list is a copy, so the new label reaches the document only through updateState.
    list[0].label = QStringLiteral("Renamed");
    h.dialplans.updateState(list);
    EXPECT_EQ(h.selection.selectedDialplan()->label, QStringLiteral("Renamed"));
    // The four notifications so far, one for the second favourite toggle and one for the list
    // written through the other controller.
    EXPECT_EQ(h.selectionNotified, 6);

    h.selection.selectDialplan(std::nullopt);
    EXPECT_FALSE(h.selection.hasSelection());
    EXPECT_FALSE(h.selection.selectedDialplan());
}

TEST(DialplanHolders, AnUnlistedDialplanIsHeldAsItIs)
{
    Holders h({dialplan("DialPlan1", {startAt(60, 1)})});
    const Dialplan foreign = dialplan("DialPlan9", {startAt(60, 1)}, "Proposal");
    h.selection.updateState(foreign);
    EXPECT_EQ(h.writes, 0);
    ASSERT_TRUE(h.selection.selectedDialplan());
    EXPECT_EQ(h.selection.selectedDialplan()->label, QStringLiteral("Proposal"));

    // Its edits stay with the selection; the document is untouched.
    h.selection.addModule(hangup("Module1", 60, 4));
    EXPECT_EQ(h.writes, 0);
    EXPECT_EQ(placesText(h.selection.selectedDialplan()->modules), QStringLiteral("Module0 60,1 | Module1 60,4"));
    // One notification for taking the dialplan and one for the added module: listeners are told
    // even though nothing is written.
    EXPECT_EQ(h.selectionNotified, 2);
    EXPECT_EQ(h.dialplans.list().size(), 1);
}

TEST(DialplanHolders, DeleteAndRefresh)
{
    Holders h({dialplan("DialPlan1", {startAt(60, 1)}), dialplan("DialPlan2", {startAt(60, 1)})});
    h.dialplans.deleteDialplan(*h.dialplans.getDialplan(QStringLiteral("DialPlan1")));
    EXPECT_EQ(h.writes, 1);
    ASSERT_EQ(h.dialplans.list().size(), 1);
    EXPECT_EQ(h.dialplans.list()[0].name, QStringLiteral("DialPlan2"));

    // The refresh controller carries no dialplan data here; what counts is that each toggle
    // reaches the listener, also the one that flips it back.
    auto& refresh = h.container.get(dialplanRefreshControllerProvider);
    int flips = 0;
    auto s = refresh.listen([&] { ++flips; });
    refresh.toggle();
    refresh.toggle();
    EXPECT_EQ(flips, 2);
}

} // namespace
} // namespace halix
