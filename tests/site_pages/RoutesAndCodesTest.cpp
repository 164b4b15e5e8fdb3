/*
 * Tests inbound routes and internal codes, both the plain rules and the controllers that store
 * their results in the site document. Routes and additional codes may repeat, so they are
 * addressed by position, while function keys are addressed by name. The holder tests store a
 * document first, call a controller from the container and then read the document back. The rule
 * tests need no document and pass their input straight to static functions. A new route also
 * depends on the state of the language value at the moment it is added.
 */
#include "controllers/selection/site/InboundRoutesSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "controllers/site/internal_codes/AdditionalCodesController.h"
#include "controllers/site/internal_codes/FunctionKeysController.h"
#include "models/FunctionKey.h"
#include "site_pages/SitePagesFixture.h"
#include "utils/site/InboundRoutesUtils.h"

namespace halix::test {
namespace {

using models::IncomingRoute;
using models::InternalCode;

// ---- inbound routes ----

using RoutesHolders = SiteStoreTest;

// Adds two equal routes and edits them one after the other, so that a lookup by content instead of
// position would change the wrong one.
TEST_F(RoutesHolders, IdenticalRoutesAreTellApartByPosition)
{
    setDocument({});
    setLanguage({false, QStringLiteral("en"), std::nullopt, 9});
    auto& routes = container.get(inboundRoutesControllerProvider);
    auto& selection = container.get(inboundRoutesSelectionControllerProvider);

    // Adding returns the position of the new route, which is what the selection takes.
    selection.selectRoute(routes.addNewRoute(QStringLiteral("New route")));
    selection.selectRoute(routes.addNewRoute(QStringLiteral("New route")));
    EXPECT_EQ(selection.get(), 1); // the second, although both are equal

    IncomingRoute renamed = *selection.selectedRoute();
    renamed.label = QStringLiteral("Support");
    // The edit goes to the selected position. The labels pass from "New route", "New route" to
    // "New route", "Support", and after the second edit to "Sales", "Support".
    selection.updateState(renamed);
    selection.selectRoute(0);
    IncomingRoute first = *selection.selectedRoute();
    first.label = QStringLiteral("Sales");
    selection.updateState(first);
    ASSERT_EQ(document().incomingRoutes.allRoutes.size(), 2);
    EXPECT_EQ(document().incomingRoutes.allRoutes[0].label, QStringLiteral("Sales"));
    EXPECT_EQ(document().incomingRoutes.allRoutes[1].label, QStringLiteral("Support"));
    EXPECT_EQ(document().incomingRoutes.allRoutes[1].language, QStringLiteral("en"));

    // Tapping the selected row clears it; deleting the second removes only it.
    selection.selectRoute(0);
    // Position 0 was still selected from the edit above, so selecting it again acts as a toggle.
    EXPECT_FALSE(selection.hasSelection());
    selection.selectRoute(1);
    routes.deleteRoute(1);
    ASSERT_EQ(document().incomingRoutes.allRoutes.size(), 1);
    EXPECT_EQ(document().incomingRoutes.allRoutes[0].label, QStringLiteral("Sales"));
    EXPECT_FALSE(selection.hasSelection()); // the position is gone
}

// Adding a route must work whatever state the language is in: a loaded value is used, while
// loading and failure both fall back to "fr". Only the failure is reported on the console.
TEST_F(RoutesHolders, NewRouteLanguageWhileLoadingLoadedAndFailed)
{
    struct Case
    {
        const char* name;
        // Filled by position in the cases below: the loading flag, then the value, then the error.
        state::AsyncValue<QString> language;
        QString expected;
        bool consoleLine;
    };
    const Case cases[] = {
        {"loaded", {false, QStringLiteral("nl"), std::nullopt, 9}, "nl", false},
        {"loading", {true, std::nullopt, std::nullopt, 9}, "fr", false},
        {"failed", {false, std::nullopt, QStringLiteral("gone"), 9}, "fr", true},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty document, so no route of the previous case remains.
        setDocument({});
        setLanguage(c.language);
        // Has to exist before the route is added, since that call is what writes the console line.
        ConsoleCapture console;
        auto& routes = container.get(inboundRoutesControllerProvider);
        const qsizetype at = routes.addNewRoute(QStringLiteral("New route"));
        const IncomingRoute route = document().incomingRoutes.allRoutes.at(at);
        EXPECT_EQ(route.language, c.expected) << c.name;
        EXPECT_EQ(route.type, QStringLiteral("DialPlan")) << c.name;
        EXPECT_TRUE(route.dialplan.isEmpty() && route.sdas.isEmpty() && route.email.isEmpty()) << c.name;
        // The message ends with the error held by the failed case, "gone"; the other two cases
        // must not print it.
        EXPECT_EQ(console.contains(QStringLiteral("InboundRoutes.addRewRoute LanguageController error : gone")),
                  c.consoleLine)
            << c.name;
    }
}

TEST(RouteRules, OfferedNumbersTypeSwitchAndHeldHiddenNumbers)
{
    const QList<models::SDA> all{{"0100", 0}, {"0200", 0}, {"0300", 0}, {"0400", 0}};
    const QList<models::User> users{userNamed("User1", "0100"), userNamed("User2")};
    const QList<models::Room> rooms{roomNumbered(1, "0300")};
    // 0100 is held by User1 and 0300 by room 1, so 0200 and 0400 are left, in the order of the
    // full list.
    EXPECT_EQ(InboundRoutesUtils::offeredSdas(all, users, rooms), (QStringList{"0200", "0400"}));

    // A held number that is not offered stays when another is ticked, and unticking removes.
    QStringList held{"0100"};
    // A number not yet held is appended; one already held is removed, as the next toggle shows.
    held = InboundRoutesUtils::toggleSda(held, QStringLiteral("0200"));
    EXPECT_EQ(held, (QStringList{"0100", "0200"}));
    held = InboundRoutesUtils::toggleSda(held, QStringLiteral("0100"));
    EXPECT_EQ(held, QStringList{"0200"});

    IncomingRoute route;
    route.dialplan = QStringLiteral("DialPlan2");
    // Switching to another type empties the dialplan, which would otherwise remain as a leftover
    // destination. Asking for the dialplan type keeps it.
    const IncomingRoute conference = InboundRoutesUtils::withType(route, QStringLiteral("Conference"));
    EXPECT_EQ(conference.type, QStringLiteral("Conference"));
    EXPECT_TRUE(conference.dialplan.isEmpty());
    EXPECT_EQ(InboundRoutesUtils::withType(route, QStringLiteral("DialPlan")).dialplan, QStringLiteral("DialPlan2"));
}

// ---- internal codes ----

QList<InternalCode> codesOf(const QStringList& codes)
{
    QList<InternalCode> list;
    for (const QString& code : codes)
        list.append({code, QString()});
    return list;
}

// The search starts at *123 and takes the lowest number whose text is not held.
TEST(InternalCodeRules, FirstFreeAdditionalCode)
{
    // Holds *123 to *199 without a gap, so the search has to go on past 199 and give *200.
    QStringList run;
    for (int n = 123; n <= 199; ++n)
        run.append(QStringLiteral("*%1").arg(n));
    struct Case
    {
        const char* name;
        QStringList held;
        QString expected;
    };
    // In the gap case *125 is chosen although *126 is held, so the result is not simply the
    // highest code plus one. Codes are compared as text: "*0123" and "123" do not occupy "*123".
    const Case cases[] = {
        {"none", {}, "*123"},
        {"gap", {"*123", "*124", "*126"}, "*125"},
        {"run_to_199", run, "*200"},
        {"leading_zero_is_another_text", {"*0123"}, "*123"},
        {"without_star_is_another_text", {"123"}, "*123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdditionalCodesController::firstFreeCode(codesOf(c.held)), c.expected) << c.name;
}

TEST(InternalCodeRules, FunctionKeyTableAndReset)
{
    EXPECT_EQ(models::FunctionKey::values().size(), 25);
    EXPECT_EQ(models::FunctionKey::getFromName(QStringLiteral("chanTrf")), models::FunctionKeyEnum::chanTrf);
    // Names are matched with their case, and an unknown name gives no value instead of a default
    // key.
    EXPECT_EQ(models::FunctionKey::getFromName(QStringLiteral("ChanTrf")), std::nullopt);
    EXPECT_EQ(models::FunctionKey::defaultCode(models::FunctionKeyEnum::removeAllTransfert), QStringLiteral("**73"));
    EXPECT_EQ(models::FunctionKey::defaultCode(models::FunctionKeyEnum::removeTransfer), QStringLiteral("*73"));
    // Going from key to name and back must return the same key, which fails if two keys share a
    // name.
    for (models::FunctionKeyEnum key : models::FunctionKey::values())
        EXPECT_EQ(models::FunctionKey::getFromName(models::FunctionKey::name(key)), key);

    struct Case
    {
        const char* name;
        json::OrderedTextMap held;
        json::OrderedTextMap expected;
    };
    // A reset touches only the keys already held: an empty map stays empty and is not filled with
    // the defaults. With whisper at "9" and park at "*999", the result is "*14" and "*10". A key
    // outside the table, such as custom, has no default and keeps its code.
    const Case cases[] = {
        {"empty", {}, {}},
        {"only_held_keys", {{"whisper", "9"}, {"park", "*999"}}, {{"whisper", "*14"}, {"park", "*10"}}},
        {"unknown_key_kept", {{"intercept", ""}, {"custom", "*77"}}, {{"intercept", "*8"}, {"custom", "*77"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FunctionKeysController::resetToDefaults(c.held).entries(), c.expected.entries()) << c.name;
}

using CodesHolders = SiteStoreTest;

TEST_F(CodesHolders, RepeatedCodesAreEditedAndRemovedByRow)
{
    models::AccountConfig doc;
    // The same code on two rows, so only the row number can tell which one is edited or removed.
    doc.internalCodes.allCodes = {{"*601", "DialPlan1"}, {"*601", "DialPlan2"}};
    doc.functionKeys = {{"park", "*10"}, {"whisper", "*14"}};
    setDocument(doc);
    auto& codes = container.get(additionalCodesControllerProvider);
    codes.updateOne(1, {"*602", "DialPlan2"});
    EXPECT_EQ(document().internalCodes.allCodes, (QList<InternalCode>{{"*601", "DialPlan1"}, {"*602", "DialPlan2"}}));
    codes.removeOne(1);
    EXPECT_EQ(document().internalCodes.allCodes, (QList<InternalCode>{{"*601", "DialPlan1"}}));
    // Compared by pointer, which is stricter than equal content: a call that changes nothing must
    // not even store a new document.
    const auto before = documentPointer();
    // One row is left at this point, so 5 lies past the end and -1 before the start; both calls
    // are ignored.
    codes.updateOne(5, {"*1", ""});
    codes.removeOne(-1);
    EXPECT_EQ(documentPointer(), before);
    // Only *601 is held, so the first free code is the start of the search.
    EXPECT_EQ(codes.addOne().code, QStringLiteral("*123"));

    auto& keys = container.get(functionKeysControllerProvider);
    // Updating a held key replaces its code and keeps its place, while a key not yet held is added
    // at the end.
    keys.updateOne(QStringLiteral("park"), QStringLiteral("*100"));
    keys.updateOne(QStringLiteral("chanSpy"), QStringLiteral("*13"));
    EXPECT_EQ(document().functionKeys.keys(), (QStringList{"park", "whisper", "chanSpy"}));
    EXPECT_EQ(document().functionKeys.value(QStringLiteral("park")), QStringLiteral("*100"));
}

} // namespace
} // namespace halix::test
