// Where a dialplan is named (the usage rows) and what deleting it clears, over one
// hand-written document that names the dialplan in every place.
#include "controllers/site/DialplansController.h"
#include "controllers/site/SectionController.h"
#include "i18n/Translation.h"
#include "models/dialplan/StartModule.h"
#include "models/dialplan/module/classic/macro_call/MacroCallModule.h"
#include "models/dialplan/module/classic/set_var/SetVarModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/only_out/dialplan_call/DialplanCallModule.h"
#include "utils/dialplan/DialplanDeletion.h"
#include "utils/dialplan/DialplanUsages.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::AccountConfig;

// The dialplan under test in this file. It has static storage, so the capture-free lambdas of the
// scan cases can use it.
const QString N = QStringLiteral("DialPlan2");

// Expected rows are built from the same translations as the real ones, so the tests do not depend
// on the wording.
QString tr(const char* key)
{
    return getTranslation(QString::fromLatin1(key));
}

// An empty force means no forced dialplan. The overflow goes into noAnswer, which holds either a
// dialplan name or a fixed value such as "VoiceMail".
models::User user(const char* name, const char* first, const char* force, const char* overflow)
{
    models::User u;
    u.username = QString::fromLatin1(name).toLower();
    u.name = QString::fromLatin1(name);
    u.firstname = QString::fromLatin1(first);
    u.forceDialplan = QString::fromLatin1(force);
    u.noAnswer = QString::fromLatin1(overflow);
    return u;
}

// Builds a macro or dialplan call, as T says. An absent target and an empty one differ: clearing a
// call leaves an empty string, not nullopt.
template <class T> ModulePtr call(const char* name, std::optional<QString> target)
{
    auto m = std::make_shared<T>(QString::fromLatin1(name), 60, 4);
    m->dialplan = std::move(target);
    return m;
}

// A module whose value may be the text of a dialplan name without being a reference to it;
// deletion must leave it alone.
ModulePtr setVar(const char* name, const QString& value)
{
    auto m = std::make_shared<SetVarModule>(QString::fromLatin1(name), 60, 7);
    m->variable = QStringLiteral("target");
    m->value = value;
    return m;
}

Dialplan dialplan(const QString& name, const char* label, QList<ModulePtr> modules)
{
    Dialplan d;
    d.name = name;
    d.label = QString::fromLatin1(label);
    d.modules = std::move(modules);
    // The Start module takes index 0, so the modules passed in begin at index 1: "Module3" is
    // modules[3].
    d.modules.prepend(std::make_shared<StartModule>(QStringLiteral("Module0"), 60, 1));
    return d;
}

// N named by both global fields, two users (forced and overflow), a user whose fixed overflow
// "VoiceMail" and one whose dialplan overflow stay, a route, a code, the hotel, and macro
// and dialplan calls in N itself and in another dialplan; a set-variable module holds N as
// its value.
AccountConfig everywhere()
{
    AccountConfig d;
    d.context = QStringLiteral("demo");
    d.globalConfig.execBeforeOutgoingCall = N;
    d.globalConfig.execAfterOutgoingCall = N;
    // The tests address these users by index: 0 and 3 name N, 2 names DialPlan1 in both fields,
    // and 1 names no dialplan. Reordering them breaks the expectations below.
    d.users.allUsers = {user("Martin", "Claire", "DialPlan2", "DialPlan2"), user("Durand", "Paul", "", "VoiceMail"),
                        user("Petit", "Anne", "DialPlan1", "DialPlan1"), user("Roux", "Marc", "", "DialPlan2")};
    models::IncomingRoute route;
    route.label = QStringLiteral("Standard");
    route.dialplan = N;
    models::IncomingRoute other;
    other.label = QStringLiteral("Nuit");
    other.dialplan = QStringLiteral("DialPlan1");
    // The route that names N comes second, so it is allRoutes[1], and allRoutes[0] belongs to
    // DialPlan1.
    d.incomingRoutes.allRoutes = {other, route};
    d.internalCodes.allCodes = {{QStringLiteral("*12"), N}, {QStringLiteral("*13"), QStringLiteral("DialPlan1")}};
    d.hotelRoom.overflow = N;
    // N sits in the middle on purpose for the index checks: once it is removed, DialPlan3 moves
    // from index 2 to 1.
    d.dialplans.allDialPlans = {
        dialplan(QStringLiteral("DialPlan1"), "Accueil",
                 {call<MacroCallModule>("Module1", N), call<DialplanCallModule>("Module2", N),
                  call<MacroCallModule>("Module3", QStringLiteral("DialPlan3")), setVar("Module4", N)}),
        dialplan(N, "Nuit", {call<DialplanCallModule>("Module1", N), call<MacroCallModule>("Module2", std::nullopt)}),
        dialplan(QStringLiteral("DialPlan3"), "Week-end", {call<MacroCallModule>("Module1", N)}),
    };
    return d;
}

// ---- usages -------------------------------------------------------------------------------

TEST(DialplanUsages, ListsGlobalUsersRoutesAndCodesInOrder)
{
    const QList<DialplanUsage> rows = DialplanUsages::scan(everywhere(), N);
    // Order matters: the global fields, then the users with the forced dialplan before the
    // overflow, then routes and codes. Martin gives two rows, Roux one, Durand and Petit none.
    // Global rows carry a bare translation key and true; the others carry finished text and false.
    const QList<DialplanUsage> expected{
        {"global", "global.dialplan_before_outgoing_call", true},
        {"global", "global.dialplan_after_outgoing_call", true},
        {"users", "Martin Claire - " + tr("users.force_dialplan"), false},
        {"users", "Martin Claire - " + tr("users.overflow"), false},
        {"users", "Roux Marc - " + tr("users.overflow"), false},
        {"inbound_routes", "Standard", false},
        {"internal_codes", "*12 - " + tr("internal_codes.additional_codes"), false},
    };
    EXPECT_EQ(rows, expected);
}

// One scan: edit fills an empty document, and labels lists the expected rows as "page:label", in
// order.
struct ScanCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(AccountConfig&)> edit;
    QString scanned;
    QStringList labels;
};

class DialplanUsageCases : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(DialplanUsageCases, Rows)
{
    AccountConfig d;
    GetParam().edit(d);
    QStringList labels;
    // Page and label are joined into one string to keep the table short; the row's flag is left to
    // the test above.
    for (const DialplanUsage& row : DialplanUsages::scan(d, GetParam().scanned))
        labels << row.pageTitle + QLatin1Char(':') + row.label;
    EXPECT_EQ(labels, GetParam().labels);
}

// The last two cases scan the full document and expect nothing: DialPlan3 is named there only by a
// macro call, and "dialplan2" differs from N in case.
INSTANTIATE_TEST_SUITE_P(
    Scan, DialplanUsageCases,
    ::testing::Values(
        ScanCase{"before_only",
                 [](AccountConfig& d) { d.globalConfig.execBeforeOutgoingCall = N; },
                 N,
                 {"global:global.dialplan_before_outgoing_call"}},
        ScanCase{"after_only",
                 [](AccountConfig& d) { d.globalConfig.execAfterOutgoingCall = N; },
                 N,
                 {"global:global.dialplan_after_outgoing_call"}},
        // A dialplan named like a fixed overflow value is never an overflow's target.
        ScanCase{"fixed_overflow",
                 [](AccountConfig& d) { d.users.allUsers = {user("Martin", "Claire", "", "VoiceMail")}; },
                 QStringLiteral("VoiceMail"),
                 {}},
        ScanCase{"hotel_and_calls_not_listed",
                 [](AccountConfig& d) {
                     // The hotel and the calls inside modules name N but give no row, although
                     // deletion clears them.
                     d.hotelRoom.overflow = N;
                     d.dialplans.allDialPlans = {
                         dialplan(QStringLiteral("DialPlan1"), "Accueil",
                                  {call<MacroCallModule>("Module1", N), call<DialplanCallModule>("Module2", N)})};
                 },
                 N,
                 {}},
        ScanCase{"other_name", [](AccountConfig& d) { d = everywhere(); }, QStringLiteral("DialPlan3"), {}},
        ScanCase{"case_differs", [](AccountConfig& d) { d = everywhere(); }, QStringLiteral("dialplan2"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- deletion -----------------------------------------------------------------------------

TEST(DialplanDeletion, ClearsEveryReferenceAndRemovesTheDialplan)
{
    const AccountConfig before = everywhere();
    const AccountConfig after = DialplanDeletion::clearReferences(before, N);

    // Built by hand from the same document: what each step must leave.
    AccountConfig expected = everywhere();
    expected.globalConfig.execBeforeOutgoingCall.clear();
    expected.globalConfig.execAfterOutgoingCall.clear();
    expected.users.allUsers[0].forceDialplan.clear();
    // A user's overflow falls back to "VoiceMail" instead of becoming empty, unlike the other
    // references.
    expected.users.allUsers[0].noAnswer = QStringLiteral("VoiceMail");
    expected.users.allUsers[3].noAnswer = QStringLiteral("VoiceMail");
    expected.incomingRoutes.allRoutes[1].dialplan.clear();
    expected.internalCodes.allCodes[0].dialplan.clear();
    expected.hotelRoom.overflow.clear();
    // N is gone together with its own modules, and the calls to it elsewhere are kept with an
    // empty target. The call to DialPlan3 and the set-variable text stay.
    expected.dialplans.allDialPlans = {
        dialplan(QStringLiteral("DialPlan1"), "Accueil",
                 {call<MacroCallModule>("Module1", QString()), call<DialplanCallModule>("Module2", QString()),
                  call<MacroCallModule>("Module3", QStringLiteral("DialPlan3")), setVar("Module4", N)}),
        dialplan(QStringLiteral("DialPlan3"), "Week-end", {call<MacroCallModule>("Module1", QString())}),
    };
    // Comparing the serialized documents also catches an unwanted change in a field that no line
    // above mentions.
    EXPECT_EQ(QString::fromUtf8(after.toBytes()), QString::fromUtf8(expected.toBytes()));

    // Modules that did not name it are the very same records.
    EXPECT_EQ(after.dialplans.allDialPlans[0].modules[3], before.dialplans.allDialPlans[0].modules[3]);
    // This is the set-variable module: holding the text "DialPlan2" does not make it a caller.
    EXPECT_EQ(after.dialplans.allDialPlans[0].modules[4], before.dialplans.allDialPlans[0].modules[4]);
}

TEST(DialplanDeletion, CallsOfOtherDialplansStay)
{
    AccountConfig d = everywhere();
    // Makes N call DialPlan1, so that the deletion has a call to clear inside a dialplan that
    // stays.
    d.dialplans.allDialPlans[1].modules[1] = call<DialplanCallModule>("Module1", QStringLiteral("DialPlan1"));
    const AccountConfig after = DialplanDeletion::clearReferences(d, QStringLiteral("DialPlan1"));
    ASSERT_EQ(after.dialplans.allDialPlans.size(), 2);
    // With DialPlan1 removed, index 0 is now N, and index 1 is DialPlan3.
    const auto* cleared = dynamic_cast<const DialplanCallModule*>(after.dialplans.allDialPlans[0].modules[1].get());
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->dialplan, QString());
    const auto* kept = dynamic_cast<const MacroCallModule*>(after.dialplans.allDialPlans[1].modules[1].get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->dialplan, N);
    // Petit named DialPlan1 in both fields; one is emptied and the other falls back to
    // "VoiceMail".
    EXPECT_EQ(after.users.allUsers[2].forceDialplan, QString());
    EXPECT_EQ(after.users.allUsers[2].noAnswer, QStringLiteral("VoiceMail"));
    // From here on, references to DialPlan1 must be gone while those to N are untouched.
    EXPECT_EQ(after.users.allUsers[0].noAnswer, N);
    EXPECT_EQ(after.incomingRoutes.allRoutes[0].dialplan, QString());
    EXPECT_EQ(after.internalCodes.allCodes[1].dialplan, QString());
    EXPECT_EQ(after.hotelRoom.overflow, N);
}

TEST(DialplanDeletion, AFixedOverflowNamedLikeTheDialplanStays)
{
    AccountConfig d;
    d.users.allUsers = {user("Martin", "Claire", "", "VoiceMail"), user("Roux", "Marc", "", "mobile")};
    // "mobile" is the telling case: taken for a dialplan name, it would be replaced by
    // "VoiceMail", whereas a replaced "VoiceMail" would look the same.
    for (const char* name : {"VoiceMail", "mobile"}) {
        const AccountConfig after = DialplanDeletion::clearReferences(d, QString::fromLatin1(name));
        EXPECT_EQ(after.users.allUsers, d.users.allUsers) << name;
    }
}

// The controller writes one document; each section holder hears of its own change only.
struct SectionCounts
{
    // The callbacks hold a pointer to this object, so it must stay where it was built.
    explicit SectionCounts(AccountConfig document)
    {
        // The document goes in before anything listens, so filling the store is not counted.
        store.setValue(std::make_shared<const AccountConfig>(std::move(document)));
        subscriptions.push_back(store.listen([this] { ++writes; }));
        subscriptions.push_back(dialplans.listen([this] { ++dialplanNotes; }));
        subscriptions.push_back(users.listen([this] { ++userNotes; }));
        subscriptions.push_back(global.listen([this] { ++globalNotes; }));
        subscriptions.push_back(hotel.listen([this] { ++hotelNotes; }));
    }
    // Declared first because the controllers below are taken from it or built on it; it is
    // therefore also destroyed after them.
    state::Container container;
    AccountConfigController& store = container.get(accountConfigControllerProvider);
    DialplansController& dialplans = container.get(dialplansControllerProvider);
    SectionController<&AccountConfig::users> users{container};
    SectionController<&AccountConfig::globalConfig> global{container};
    SectionController<&AccountConfig::hotelRoom> hotel{container};
    int writes = 0, dialplanNotes = 0, userNotes = 0, globalNotes = 0, hotelNotes = 0;
    // Declared last so that it is destroyed first, while the counters and controllers its
    // callbacks refer to still exist.
    std::vector<state::Subscription> subscriptions;
};

TEST(DialplanDeletion, TheControllerWritesOnceAndEachChangedSectionNotifiesOnce)
{
    SectionCounts c(everywhere());
    // The lookup result is dereferenced unchecked, so the dialplan must be in the document.
    c.dialplans.deleteDialplan(*c.dialplans.getDialplan(N));
    // One write covers the dialplan list, users, global fields and hotel together; a write for
    // each section would let listeners see a half-cleared document.
    EXPECT_EQ(c.writes, 1);
    EXPECT_EQ(c.dialplanNotes, 1);
    EXPECT_EQ(c.userNotes, 1);
    EXPECT_EQ(c.globalNotes, 1);
    EXPECT_EQ(c.hotelNotes, 1);
    // The stored result must equal what the plain function gives for the same input.
    EXPECT_EQ(c.store.value()->toBytes(), DialplanDeletion::clearReferences(everywhere(), N).toBytes());
}

TEST(DialplanDeletion, AnUnreferencedDialplanChangesOnlyTheList)
{
    AccountConfig d = everywhere();
    // Nothing in the document names DialPlan9, so deleting it has no reference to clear.
    d.dialplans.allDialPlans.append(dialplan(QStringLiteral("DialPlan9"), "Libre", {}));
    SectionCounts c(d);
    c.dialplans.deleteDialplan(*c.dialplans.getDialplan(QStringLiteral("DialPlan9")));
    EXPECT_EQ(c.writes, 1);
    EXPECT_EQ(c.dialplanNotes, 1);
    // The counters only go up, so a sum of 0 means that none of the three was notified.
    EXPECT_EQ(c.userNotes + c.globalNotes + c.hotelNotes, 0);
    // Removing the added dialplan must give back the starting document exactly.
    EXPECT_EQ(c.store.value()->toBytes(), everywhere().toBytes());
}

} // namespace
} // namespace halix::test
