/*
 * Checks how dialplan modules and whole dialplan documents are read from JSON and written back,
 * often as exact text, so that key order, number format and explicit nulls count too. Single
 * modules go through a read-and-write helper, while failing documents go through one that turns
 * the error into the path it names. Later tests cover the order of dialplans by label and the
 * default label of a module type. The tests share no state and can run in any order.
 */
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/StartModule.h"

#include "TestJson.h"

#include <gtest/gtest.h>

using namespace halix;

namespace {

std::string roundTrip(const char* moduleJson)
{
    return json::dump(DialplanModule::fromJson(test::parseJson(moduleJson))->toJson()).toStdString();
}

// Gives the path carried by the ReadError of a whole document. Another kind of exception is not
// caught here and fails the test.
QString readError(const char* text)
{
    try {
        Dialplans::fromJson(test::parseJson(text));
    } catch (const json::ReadError& e) {
        return e.path();
    }
    // Matches none of the expected paths, so a read that wrongly succeeds shows up as a mismatch.
    return QStringLiteral("<no error>");
}

} // namespace

TEST(StartModuleJson, WritesTheCommonKeysThenStartWith)
{
    // The whole text is compared: whole numbers come back as 160.0, and the absent label and note
    // are written as null, not left out.
    EXPECT_EQ(roundTrip(R"({"ModuleType":"Start","name":"Module0","xPos":160,"yPos":1,"StartWith":"Module1"})"),
              R"({"ModuleType":"Start","name":"Module0","label":null,"xPos":160.0,"yPos":1.0,"shared":false,)"
              R"("note":null,"StartWith":"Module1"})");
    // Absent positions read as -1, and an absent StartWith is written as null.
    EXPECT_EQ(roundTrip(R"({"ModuleType":"Start","name":"Module0"})"),
              R"({"ModuleType":"Start","name":"Module0","label":null,"xPos":-1.0,"yPos":-1.0,"shared":false,)"
              R"("note":null,"StartWith":null})");
}

TEST(CommonModuleFields, ReadAsTheKindsOfKeySay)
{
    // Covers the lenient side of reading: a null "shared" counts as false, and the integer 3 is
    // taken for a floating-point field.
    const ModulePtr m = DialplanModule::fromJson(test::parseJson(
        R"({"ModuleType":"Start","name":"M","label":null,"xPos":3,"yPos":2.5,"shared":null,"note":"n","defaultLabel":"own"})"));
    EXPECT_EQ(m->xPos, 3.0);
    EXPECT_EQ(m->yPos, 2.5);
    EXPECT_FALSE(m->shared);
    EXPECT_EQ(m->label, std::nullopt);
    EXPECT_EQ(m->note, QString("n"));
    // Read but never written; the next read gives the type's default again.
    EXPECT_EQ(m->defaultLabel(), "own");
    const json::Json written = m->toJson();
    EXPECT_FALSE(written.contains("defaultLabel"));
    EXPECT_EQ(DialplanModule::fromJson(written)->defaultLabel(), "start");
    // A fraction is kept as read and written back.
    EXPECT_EQ(written["yPos"].dump(), "2.5");
}

TEST(CommonModuleFields, CopiesKeepTypeAndDefaultLabel)
{
    const ModulePtr m = DialplanModule::fromJson(
        test::parseJson(R"({"ModuleType":"Start","name":"M","label":"L","defaultLabel":"own"})"));
    const ModulePtr renamed = m->withName("N");
    EXPECT_EQ(renamed->name, "N");
    EXPECT_EQ(renamed->label, QString("L"));
    EXPECT_EQ(renamed->moduleType(), "Start");
    EXPECT_EQ(renamed->defaultLabel(), "own");
    // The copy must still be the derived class, not just report the same type name.
    EXPECT_NE(dynamic_cast<const StartModule*>(renamed.get()), nullptr);
    // Given absent, the label goes; the source stays as it was.
    EXPECT_EQ(m->withLabel(std::nullopt)->label, std::nullopt);
    EXPECT_EQ(m->label, QString("L"));
    // An empty note is a value of its own, distinct from no note at all.
    EXPECT_EQ(m->withNote(QString(""))->note, QString(""));
}

TEST(FallbackModule, KeepsItsWholeObjectAndUpdatesTheCommonKeys)
{
    const char* text = R"({"ModuleType":"Legacy","Extra":{"a":[1,2]},"name":"M9","defaultLabel":"legacy",)"
                       R"("xPos":4,"Tail":"t"})";
    const ModulePtr m = DialplanModule::fromJson(test::parseJson(text));
    EXPECT_EQ(m->kind(), ModuleKind::Fallback);
    EXPECT_EQ(m->moduleType(), "Legacy");
    EXPECT_EQ(m->defaultLabel(), "legacy");
    EXPECT_EQ(m->icon(), ModuleIcons::delete_);
    EXPECT_EQ(m->color(), 0xFF000000u);

    // Keys already in the object keep their place and only change value, so xPos 4 becomes 4.0
    // between defaultLabel and Tail. The common keys it lacked follow at the end. Unlike a Start
    // module, this one does write its defaultLabel.
    const std::string expected = R"({"ModuleType":"Legacy","Extra":{"a":[1,2]},"name":"M9","defaultLabel":"legacy",)"
                                 R"("xPos":4.0,"Tail":"t","label":null,"yPos":-1.0,"shared":false,"note":null})";
    EXPECT_EQ(json::dump(m->toJson()).toStdString(), expected);
    // Written back, it reads again to the same text.
    EXPECT_EQ(roundTrip(expected.c_str()), expected);

    // Two copies in a row: both changes must be there, and Extra must survive each step.
    const ModulePtr moved = m->withPosition(7, 8)->withLabel(QString("L"));
    const json::Json out = moved->toJson();
    EXPECT_EQ(out["xPos"], 7.0);
    EXPECT_EQ(out["label"], "L");
    EXPECT_EQ(out["Extra"]["a"][1], 2);
}

TEST(FallbackModule, NeedsItsDefaultLabel)
{
    // A fallback module must bring its own label: a missing key and a number both fail.
    EXPECT_THROW(DialplanModule::fromJson(test::parseJson(R"({"ModuleType":"Legacy","name":"M"})")), json::ReadError);
    EXPECT_THROW(DialplanModule::fromJson(test::parseJson(R"({"ModuleType":"Legacy","name":"M","defaultLabel":3})")),
                 json::ReadError);
}

TEST(DialplanJson, FailingReadsNameThePath)
{
    struct Case
    {
        const char* text;
        const char* path;
    };
    // A missing key is reported by the path it would have had, a wrong value by its own path with
    // list indexes: allowedUsers [1] fails at allowedUsers[0]. A string "3" is not converted for
    // xPos, and an array standing where a module belongs is reported as the element itself.
    const Case cases[] = {
        {R"({})", "AllDialPlans"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[]}]})", "AllDialPlans[0].allowedUsers"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[],"allowedUsers":[1]}]})",
         "AllDialPlans[0].allowedUsers[0]"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[{"name":"M"}],"allowedUsers":[]}]})",
         "AllDialPlans[0].modules[0].ModuleType"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[{"ModuleType":5,"name":"M"}],"allowedUsers":[]}]})",
         "AllDialPlans[0].modules[0].ModuleType"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[{"ModuleType":"Start"}],"allowedUsers":[]}]})",
         "AllDialPlans[0].modules[0].name"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[{"ModuleType":"Start","name":"M","xPos":"3"}],)"
         R"("allowedUsers":[]}]})",
         "AllDialPlans[0].modules[0].xPos"},
        {R"({"AllDialPlans":[{"name":"D","label":"L","modules":[[]],"allowedUsers":[]}]})",
         "AllDialPlans[0].modules[0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readError(c.text), QString::fromLatin1(c.path)) << c.text;
}

TEST(DialplanJson, WritesItsFourKeysInOrder)
{
    const char* text = R"({"AllDialPlans":[{"name":"DialPlan3","label":"Main","modules":[],"allowedUsers":["u1"]},)"
                       R"({"name":"DialPlan4","label":"B","modules":[{"ModuleType":"Start","name":"Module0",)"
                       R"("label":null,"xPos":160.0,"yPos":1.0,"shared":false,"note":null,"StartWith":null}],)"
                       R"("allowedUsers":[]}]})";
    // The input is already in the written form, with 160.0 and explicit nulls, so it must come
    // back character for character.
    const Dialplans dialplans = Dialplans::fromJson(test::parseJson(text));
    ASSERT_EQ(dialplans.allDialPlans.size(), 2);
    EXPECT_EQ(json::dump(dialplans.toJson()).toStdString(), text);
}

TEST(DialplanOrder, ComparesLabelsByCodeUnits)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // Capitals sort before small letters by code: Z is 0x5A and a is 0x61, so "Zeta" precedes
    // "alpha". A prefix such as "ab" precedes the longer "abc".
    const Case cases[] = {
        {"Zeta", "alpha", -1}, {"Abc", "abc", -1}, {"ab", "abc", -1}, {"abc", "abc", 0}, {"b", "a", 1}, {"", "a", -1},
    };
    for (const auto& c : cases) {
        Dialplan a, b;
        a.label = QString::fromUtf8(c.a);
        b.label = QString::fromUtf8(c.b);
        // The names run against the expected order, and equal labels must still give 0, so names
        // never break a tie.
        a.name = "DialPlan1";
        b.name = "DialPlan0";
        const int r = a.compareTo(b);
        // Only the sign of the result is fixed: 5 becomes 1 - 0 = 1, and -3 becomes 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(DefaultLabels, ComeFromTheTypeTable)
{
    EXPECT_EQ(DialplanModuleUtils::getDefaultLabel("Start"), "start");
    EXPECT_EQ(DialplanModuleUtils::getDefaultLabel("FncReturn"), "macro_return");
    // An unknown type gives an empty label, not an error.
    EXPECT_EQ(DialplanModuleUtils::getDefaultLabel("NoSuchType"), "");
}
