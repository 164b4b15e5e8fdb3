/*
 * Checks how dialplan modules link to one another: setting, removing and placing links, finding
 * modules by name, and listing the inputs and outputs of each module kind. A link operation does
 * not change the module it is called on; it hands a changed module to the selection's
 * updateModule. The tests therefore read FakeSelection::updates to see what was written and how
 * often. Small builders make the modules, and two cast helpers open a written ModulePtr to reach
 * its link fields. Links are plain module names, so a target has to exist in the selection only
 * where a test looks it up.
 */
#include "FakeSelection.h"
#include "ModuleTestTypes.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/StartModule.h"

#include "TestJson.h"

#include <gtest/gtest.h>

using namespace halix;
using halix::test::FakeSelection;
using halix::test::TestConditionModule;

namespace {

// The module comes back const, so a link change can only show up in what reaches the selection.
// Without the last argument next is nullopt, which the tests keep apart from an empty text.
std::shared_ptr<const StartModule> classicAt(const QString& name, double x, double y,
                                             std::optional<QString> next = std::nullopt)
{
    auto m = std::make_shared<StartModule>(name, x, y);
    m->next = std::move(next);
    return m;
}

// Either output can be left unset on its own; passing std::nullopt for onTrue gives a module
// linked through onFalse alone.
std::shared_ptr<const TestConditionModule> conditionalAt(const QString& name, double x, double y,
                                                         std::optional<QString> onTrue = std::nullopt,
                                                         std::optional<QString> onFalse = std::nullopt)
{
    auto m = std::make_shared<TestConditionModule>(name, x, y);
    m->onTrue = std::move(onTrue);
    m->onFalse = std::move(onFalse);
    return m;
}

// OnlyOutModule is built here from its type text and label, not from a name and position, so the
// name is set afterwards.
ModulePtr terminal(const QString& name)
{
    auto m = std::make_shared<OnlyOutModule>(QStringLiteral("Hangup"), QStringLiteral("hangup"));
    m->name = name;
    return m;
}

// The cast is to a reference, so a module of another kind throws std::bad_cast instead of giving a
// null to check. The result refers into the module and is valid only while some ModulePtr keeps it
// alive.
const ClassicModule& asClassic(const ModulePtr& m)
{
    return dynamic_cast<const ClassicModule&>(*m);
}

const ConditionalModule& asConditional(const ModulePtr& m)
{
    return dynamic_cast<const ConditionalModule&>(*m);
}

} // namespace

// A classic module has a single output, so the key does not select anything: "next", "onTrue" and
// an unknown word all write the same field.
TEST(ClassicLinks, SetNextIgnoresTheKeyAndLeavesTheSourceAsItWas)
{
    auto source = classicAt("Module0", 1, 1);
    FakeSelection selection{source};
    for (const char* key : {"next", "onTrue", "whatever"}) {
        // One selection serves all three rounds, so the record is emptied to let each round expect
        // exactly one update.
        selection.updates.clear();
        source->setNext(selection, QString::fromLatin1(key), "Module7");
        ASSERT_EQ(selection.updates.size(), 1) << key;
        EXPECT_EQ(asClassic(selection.updates[0]).next, QString("Module7")) << key;
        EXPECT_EQ(selection.updates[0]->moduleType(), "Start");
    }
    // After three writes the original object still has no link; callers must take the new module
    // from the selection.
    EXPECT_EQ(source->next, std::nullopt);
}

// A classic module reports a change only if its link equals the removed name exactly. "module2"
// against "Module2" is no match, and a missing link is not turned into an empty one.
TEST(ClassicLinks, RemoveNextWritesAnEmptyLinkOnlyWhenItMatched)
{
    struct Case
    {
        const char* what;
        std::optional<QString> next;
        QString removed;
        bool writes;
    };
    const Case cases[] = {
        {"matching link", QString("Module2"), "Module2", true},
        {"other link", QString("Module3"), "Module2", false},
        {"no link", std::nullopt, "Module2", false},
        {"case differs", QString("module2"), "Module2", false},
    };
    for (const auto& c : cases) {
        auto source = classicAt("Module1", 0, 0, c.next);
        FakeSelection selection{source};
        source->removeNext(selection, c.removed);
        // The assertion stops the test before updates[0] is read from an empty list.
        ASSERT_EQ(selection.updates.size(), c.writes ? 1 : 0) << c.what;
        if (c.writes) {
            // The link becomes the empty text, not none.
            EXPECT_EQ(asClassic(selection.updates[0]).next, QString("")) << c.what;
        }
    }
}

// The new module keeps the source's x and goes three units down: from (10, 4) to (10, 7).
TEST(ClassicLinks, SetNextWithCoordinatesPlacesThreeRowsBelowWhateverTheKey)
{
    for (const char* key : {"next", "onFalse"}) {
        auto source = classicAt("Module0", 10, 4);
        FakeSelection selection{source};
        // The placed module is only returned. The one update recorded is the source with its new
        // link, so adding the placed module to the dialplan is left to the caller.
        ModulePtr placed = source->setNextWithCoordinates(selection, key, terminal("Module5"));
        EXPECT_EQ(placed->name, "Module5");
        EXPECT_EQ(placed->xPos, 10);
        EXPECT_EQ(placed->yPos, 7);
        ASSERT_EQ(selection.updates.size(), 1);
        EXPECT_EQ(asClassic(selection.updates[0]).next, QString("Module5"));
    }
}

// Here the key decides which output is written, and it must match exactly. "OnTrue" is the JSON
// name in TestConditionModule, not the output key, so it writes nothing, just like "next".
TEST(ConditionalLinks, SetNextWritesTheOutputOfTheKeyAndIgnoresOtherKeys)
{
    struct Case
    {
        const char* key;
        std::optional<QString> onTrue;
        std::optional<QString> onFalse;
        bool writes;
    };
    const Case cases[] = {
        {"onTrue", QString("Module9"), QString("Old"), true},
        {"onFalse", QString("Old"), QString("Module9"), true},
        {"next", QString("Old"), QString("Old"), false},
        {"OnTrue", QString("Old"), QString("Old"), false},
    };
    for (const auto& c : cases) {
        // Both outputs start as "Old", so a write that touched the wrong one, or both, would show.
        auto source = conditionalAt("Module1", 0, 0, QString("Old"), QString("Old"));
        FakeSelection selection{source};
        source->setNext(selection, QString::fromLatin1(c.key), "Module9");
        ASSERT_EQ(selection.updates.size(), c.writes ? 1 : 0) << c.key;
        if (c.writes) {
            EXPECT_EQ(asConditional(selection.updates[0]).onTrue, c.onTrue) << c.key;
            EXPECT_EQ(asConditional(selection.updates[0]).onFalse, c.onFalse) << c.key;
        }
    }
}

// Unlike a classic module, a conditional one hands itself to the selection even when neither
// output matched, so callers cannot take an update as proof of a change.
TEST(ConditionalLinks, RemoveNextAlwaysWritesBack)
{
    struct Case
    {
        const char* what;
        std::optional<QString> onTrue, onFalse;
        std::optional<QString> expectTrue, expectFalse;
    };
    // Each output is compared on its own. Removing "M2" from M2/M3 gives an empty text and M3,
    // while an output that was nullopt stays nullopt.
    const Case cases[] = {
        {"both outputs lead there", QString("M2"), QString("M2"), QString(""), QString("")},
        {"true output only", QString("M2"), QString("M3"), QString(""), QString("M3")},
        {"false output only", std::nullopt, QString("M2"), std::nullopt, QString("")},
        {"leads elsewhere", QString("M3"), std::nullopt, QString("M3"), std::nullopt},
    };
    for (const auto& c : cases) {
        auto source = conditionalAt("M1", 0, 0, c.onTrue, c.onFalse);
        FakeSelection selection{source};
        source->removeNext(selection, "M2");
        ASSERT_EQ(selection.updates.size(), 1) << c.what;
        EXPECT_EQ(asConditional(selection.updates[0]).onTrue, c.expectTrue) << c.what;
        EXPECT_EQ(asConditional(selection.updates[0]).onFalse, c.expectFalse) << c.what;
    }
}

// The new module goes two units down and two to the side: from (10, 4), "onTrue" gives (8, 6) and
// other keys give (12, 6). The key "next" counts as the false output here, although setNext
// ignores it.
TEST(ConditionalLinks, SetNextWithCoordinatesPlacesBelowLeftForTrueAndBelowRightOtherwise)
{
    struct Case
    {
        const char* key;
        double x, y;
        bool linksTrue;
    };
    const Case cases[] = {
        {"onTrue", 8, 6, true},
        {"onFalse", 12, 6, false},
        {"next", 12, 6, false},
    };
    for (const auto& c : cases) {
        auto source = conditionalAt("Module1", 10, 4);
        FakeSelection selection{source};
        ModulePtr placed = source->setNextWithCoordinates(selection, c.key, terminal("Module2"));
        EXPECT_EQ(placed->xPos, c.x) << c.key;
        EXPECT_EQ(placed->yPos, c.y) << c.key;
        ASSERT_EQ(selection.updates.size(), 1) << c.key;
        const auto& written = asConditional(selection.updates[0]);
        // The output that was not chosen must still be nullopt, not an empty text.
        EXPECT_EQ(written.onTrue, c.linksTrue ? std::optional<QString>("Module2") : std::nullopt) << c.key;
        EXPECT_EQ(written.onFalse, c.linksTrue ? std::nullopt : std::optional<QString>("Module2")) << c.key;
    }
}

// Modules without an output accept the link calls but pass nothing to the selection. The not-found
// placeholder behaves the same, so code may call these methods on a failed lookup.
TEST(TerminalLinks, HaveNoLinkAndWriteNothing)
{
    const ModulePtr hangup = terminal("Module1");
    const ModulePtr placeholder = DialplanModuleUtils::notFoundModule();
    for (const ModulePtr& m : {hangup, placeholder}) {
        FakeSelection selection{m};
        EXPECT_FALSE(m->hasNext("Module2"));
        m->setNext(selection, "next", "Module2");
        m->removeNext(selection, "Module2");
        ModulePtr fresh = terminal("Module2");
        ModulePtr placed = m->setNextWithCoordinates(selection, "next", fresh);
        // This compares pointers: the very module passed in comes back, neither copied nor moved.
        EXPECT_EQ(placed, fresh);
        EXPECT_TRUE(selection.updates.isEmpty());
    }
}

// With no dialplan selected, lookups still give usable results: a placeholder module instead of
// null, a first free name and an empty input list.
TEST(ModuleUtils, WithoutSelectedDialplanEverythingIsEmpty)
{
    FakeSelection none;
    const ModulePtr found = DialplanModuleUtils::findModule(none, "Module0");
    EXPECT_EQ(found->moduleType(), "NotFound");
    EXPECT_EQ(found->name, "NextModuleName");
    EXPECT_EQ(found->defaultLabel(), "NextModuleLabel");
    EXPECT_EQ(found->note, QString("Module not found"));
    EXPECT_EQ(found->color(), 0xC8D63031u);
    EXPECT_EQ(found->icon(), ModuleIcons::delete_);
    EXPECT_EQ(DialplanModuleUtils::findNewModuleName(none), "Module1");
    EXPECT_TRUE(DialplanModuleUtils::findInputModules(none, "Module0").isEmpty());
    // Linking through a missing source does nothing.
    DialplanModuleUtils::setNextModule(none, "Module0", "next", "Module1");
    EXPECT_TRUE(none.updates.isEmpty());
}

// Counting starts at 1 and ignores the order of the modules. With Module2 and Module1 present the
// answer is Module3, although Module0 is free.
TEST(ModuleUtils, FindNewModuleNameTakesTheSmallestFreeNumber)
{
    struct Case
    {
        QStringList names;
        QString expected;
    };
    const Case cases[] = {
        {{"Module0", "Module1", "Module3"}, "Module2"},
        {{"Module0"}, "Module1"},
        {{"Module2", "Module1"}, "Module3"},
        // A module literally named like the placeholder does not hide a free name.
        {{"NextModuleName", "Module1"}, "Module2"},
    };
    for (const auto& c : cases) {
        FakeSelection selection;
        // A default FakeSelection holds no dialplan at all, so an empty one is needed before
        // modules can be appended.
        selection.dialplan = Dialplan{};
        for (const auto& n : c.names)
            selection.dialplan->modules.append(terminal(n));
        EXPECT_EQ(DialplanModuleUtils::findNewModuleName(selection), c.expected) << c.names.join(',').toStdString();
    }
}

// Whether a name is taken must be decided by the name, not by the type text of the module found.
// Judging by "NotFound" would offer Module1 a second time.
TEST(ModuleUtils, FindNewModuleNameSkipsAModuleWhoseTypeTextIsNotFound)
{
    // "Module1" exists although its type text is the placeholder's.
    auto odd = std::make_shared<OnlyOutModule>(QStringLiteral("NotFound"), QStringLiteral("x"));
    odd->name = "Module1";
    FakeSelection selection{odd};
    EXPECT_EQ(DialplanModuleUtils::findNewModuleName(selection), "Module2");
}

TEST(ModuleUtils, SetNextModuleLinksTheNamedSource)
{
    FakeSelection selection{classicAt("Module0", 0, 0), terminal("Module1")};
    DialplanModuleUtils::setNextModule(selection, "Module0", "next", "Module1");
    ASSERT_EQ(selection.updates.size(), 1);
    // Read through the dialplan, because FakeSelection swaps the linked module into the old one's
    // place.
    EXPECT_EQ(asClassic(selection.dialplan->modules[0]).next, QString("Module1"));
}

// An exit has three forms: no link, a link to a name that is not in the dialplan, and a link to a
// module that is.
TEST(ModuleUtils, OutputExitShowsTheTargetOrNothing)
{
    auto target = conditionalAt("Module2", 0, 0);
    FakeSelection selection{target};

    EXPECT_TRUE(DialplanModuleUtils::getModuleOutputExit(selection, std::nullopt).isNoExit());
    // The empty text that removeNext leaves behind counts as no exit, the same as nullopt.
    const ModuleOutputExit empty = DialplanModuleUtils::getModuleOutputExit(selection, QString(""));
    EXPECT_TRUE(empty.isNoExit());
    EXPECT_EQ(empty.moduleName, QString("NoExit"));
    EXPECT_EQ(empty.color, 0xC8636E72u);
    EXPECT_EQ(empty.icon, ModuleIcons::add);

    // A dangling link is not "no exit": it keeps the name it points to and gets its own icon and
    // colour.
    const ModuleOutputExit missing = DialplanModuleUtils::getModuleOutputExit(selection, QString("Gone"));
    EXPECT_FALSE(missing.isNoExit());
    EXPECT_EQ(missing.moduleName, QString("Gone"));
    EXPECT_EQ(missing.color, 0xC8D63031u);
    EXPECT_EQ(missing.icon, ModuleIcons::delete_);

    const ModuleOutputExit found = DialplanModuleUtils::getModuleOutputExit(selection, QString("Module2"));
    EXPECT_EQ(found.color, 0xC86C5CE7u);
    // This is the icon TestConditionModule declares in kType, so a found target supplies its own.
    EXPECT_EQ(found.icon, ModuleIcons::question_computer);
}

// Inputs follow the order of the modules in the dialplan. B is passed over because it leads to X,
// and C counts though only its false output leads to T.
TEST(ModuleInputs, OneNoInputOrOneInputPerLinkingModuleInOrder)
{
    auto first = classicAt("A", 0, 0, QString("T"));
    auto other = classicAt("B", 0, 0, QString("X"));
    auto second = conditionalAt("C", 0, 0, std::nullopt, QString("T"));
    auto target = terminal("T");
    FakeSelection selection{first, other, second, target};

    const QList<ModuleInput> inputs = target->getInputs(selection, 40);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0].module, first);
    EXPECT_EQ(inputs[1].module, second);
    EXPECT_EQ(inputs[1].height, 40);

    // Nothing leads to A, yet the list has one entry whose module is null. Code that walks the
    // inputs must check for that.
    const QList<ModuleInput> none = first->getInputs(selection, 40);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].module, nullptr);
}

TEST(ModuleOutputs, EachKindGivesItsOwnOutputs)
{
    auto target = terminal("T");
    FakeSelection selection{target};

    // The source need not be in the selection; only the target name is looked up there.
    const auto classic = classicAt("S", 0, 0, QString("T"))->getOutputs(selection, 30);
    ASSERT_EQ(classic.size(), 1);
    EXPECT_EQ(classic[0].condition.key, "next");
    EXPECT_EQ(classic[0].condition.color, 0xFF000000u);
    EXPECT_EQ(classic[0].condition.icon, ModuleIcons::web);
    EXPECT_EQ(classic[0].exit.moduleName, QString("T"));
    EXPECT_EQ(classic[0].exit.color, 0xC8D63031u);
    EXPECT_EQ(classic[0].label, std::nullopt);
    EXPECT_EQ(classic[0].height, 30);

    // The false output has no link but is still listed, with an empty exit, so a conditional
    // module gives two outputs either way.
    const auto conditional = conditionalAt("C", 0, 0, QString("T"))->getOutputs(selection, 30);
    ASSERT_EQ(conditional.size(), 2);
    EXPECT_EQ(conditional[0].condition, PositiveCondition());
    EXPECT_EQ(conditional[0].exit.moduleName, QString("T"));
    EXPECT_EQ(conditional[0].label, QString("onTrue"));
    EXPECT_EQ(conditional[1].condition, NegativeCondition());
    EXPECT_TRUE(conditional[1].exit.isNoExit());
    EXPECT_EQ(conditional[1].label, QString("onFalse"));
    EXPECT_TRUE(conditional[1].translateLabel);
    EXPECT_NE(conditional[0], conditional[1]);

    // A terminal module gives one entry marked isNoOutput, not an empty list.
    const auto onlyOut = target->getOutputs(selection, 30);
    ASSERT_EQ(onlyOut.size(), 1);
    EXPECT_TRUE(onlyOut[0].isNoOutput());
    EXPECT_EQ(onlyOut[0].condition.icon, ModuleIcons::hang_up);
    EXPECT_TRUE(onlyOut[0].exit.isNoExit());

    // "Legacy" is no known type, so reading falls back to the base module. Its single entry has no
    // exit either, but unlike a terminal's it is not marked isNoOutput.
    const ModulePtr fallback =
        DialplanModule::fromJson(test::parseJson(R"({"ModuleType":"Legacy","name":"L","defaultLabel":"legacy"})"));
    const auto base = fallback->getOutputs(selection, 30);
    ASSERT_EQ(base.size(), 1);
    EXPECT_EQ(base[0].condition, NoCondition());
    EXPECT_TRUE(base[0].exit.isNoExit());
    EXPECT_FALSE(base[0].isNoOutput());
}

// NoCondition and OnlyOutCondition share colour and key and differ only in the icon. A digit badge
// has no icon and uses the digit as its key.
TEST(ModuleOutputs, BadgeConstantsHoldTheirValues)
{
    struct Case
    {
        ModuleOutputCondition badge;
        QRgb color;
        std::optional<ModuleIcon> icon;
        const char* key;
    };
    const Case cases[] = {
        {PositiveCondition(), 0xC800CEC9, ModuleIcons::check, "onTrue"},
        {NegativeCondition(), 0xC8E17055, ModuleIcons::delete_, "onFalse"},
        {NoCondition(), 0xC8D63031, ModuleIcons::delete_, "next"},
        {OnlyOutCondition(), 0xC8D63031, ModuleIcons::hang_up, "next"},
        {DigitCondition(0xC86C5CE7, "5"), 0xC86C5CE7, std::nullopt, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.badge.color, c.color) << c.key;
        EXPECT_EQ(c.badge.icon, c.icon) << c.key;
        EXPECT_EQ(c.badge.key, c.key);
        EXPECT_EQ(c.badge.radius, 25);
        EXPECT_EQ(c.badge.size, 35);
        EXPECT_EQ(c.badge.borderWidth, 5);
    }
}
