/*
 * Checks the layout of modules whose number of outputs depends on their settings: menus, phone
 * status, queues and key reading. Three tables drive it: the layout rules with the bar width, the
 * placing of a new module under an output, and the automatic layout of whole plans. Placing runs
 * twice per case, through DialplanModuleLayout and through the module's own method, and both must
 * give the same position and link. Single tests cover default paths, indicators and keys that have
 * no place. Where outputs are spread they stand two columns apart and centred on the module, which
 * explains most of the expected coordinates.
 */
#include "GridTestSupport.h"
#include "MultiOutputTypes.h"
#include "support/ConsoleCapture.h"
#include "support/Fixtures.h"
#include "utils/dialplan/DialplanLayoutDump.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/DialplanUtils.h"

#include <gtest/gtest.h>

using namespace halix;
using namespace halix::test;

namespace {

class MultiOutputRulesTest : public ::testing::TestWithParam<RuleCase>
{
};

// The shared check leaves the bar out, so it is compared here. The modules are built a second time
// because expectLayoutRules keeps its own set.
TEST_P(MultiOutputRulesTest, ReservesTilesStubsPathsAndBar)
{
    const RuleCase& c = GetParam();
    expectLayoutRules(c);
    const QList<ModulePtr> modules = c.modules();
    EXPECT_EQ(DialplanModuleLayout::getOutputBarWidth(*modules.front()), c.bar);
}

// For n spread outputs the first column is x - (n - 1) and the bar is 2(n - 1) + 0.5 wide: three
// outputs at x = 20 stand at 18, 20 and 22 under a bar of 4.5, and one output gives 0.5. With no
// outputs the width is 0.0, which differs from nullopt, the value for a module without a bar. Menu
// tiles lie three rows below the module, phone status tiles two rows.
INSTANTIATE_TEST_SUITE_P(
    Types, MultiOutputRulesTest,
    ::testing::Values(
        RuleCase{"voice_menu_two_choices_and_timeout",
                 [] {
                     // The time-out counts as a third output after the two choices. Its cells in
                     // rows 6 and 7 come last in the reserved list, after the cells of the bar.
                     return QList<ModulePtr>{voiceMenu("R", 20, 4, {{"0", ""}, {"1", ""}}, 5)};
                 },
                 "18,6 18,7 20,6 20,7 18,4 18,5 19,4 19,5 20,4 20,5 21,4 21,5 22,4 22,5 22,6 22,7",
                 "18,7:0 20,7:1 22,7:onTimeout",
                 "0~18,5:vertical 18,6:vertical | 1~20,5:vertical 20,6:vertical | onTimeout~22,5:vertical "
                 "22,6:vertical",
                 "", 4.5},
        // Without a time-out an onTimeout that names a module is still routed, from x + 3.
        RuleCase{
            "voice_menu_without_timeout",
            [] {
                // With the time-out at 0 only the two choices are spread, at 19 and 21, and the
                // bar shrinks to 2.5. The time-out gets no tile, stub or reserved cell, only its
                // route.
                return QList<ModulePtr>{voiceMenu("R", 20, 4, {{"0", ""}, {"1", ""}}, 0, "T"), terminal("T", 23, 8)};
            },
            "19,6 19,7 21,6 21,7 19,4 19,5 20,4 20,5 21,4 21,5", "19,7:0 21,7:1",
            "0~19,5:vertical 19,6:vertical | 1~21,5:vertical 21,6:vertical",
            "onTimeout=23,5:vertical 23,6:vertical 23,7:vertical", 2.5},
        RuleCase{"voice_menu_timeout_only", [] { return QList<ModulePtr>{voiceMenu("R", 20, 4, {}, 5)}; },
                 "20,4 20,5 20,6 20,7", "20,7:onTimeout", "onTimeout~20,5:vertical 20,6:vertical", "", 0.5},
        RuleCase{"voice_menu_empty", [] { return QList<ModulePtr>{voiceMenu("R", 20, 4, {}, 0)}; }, "", "", "", "",
                 0.0},
        RuleCase{"smart_menu_empty", [] { return QList<ModulePtr>{smartMenu("S", 20, 4, {})}; }, "", "", "", "", 0.0},
        RuleCase{"smart_menu_second_of_four_linked",
                 [] {
                     // Choice 2 is linked, so its tile, its stub and its cells (19, 6) and (19, 7)
                     // are gone. The other choices keep their columns and the bar its full width
                     // of 6.5, because the spread counts linked outputs as well.
                     return QList<ModulePtr>{smartMenu("S", 20, 4, {{"1", ""}, {"2", "T"}, {"3", ""}, {"4", ""}}),
                                             terminal("T", 19, 8)};
                 },
                 "17,6 17,7 21,6 21,7 23,6 23,7 17,4 17,5 18,4 18,5 19,4 19,5 20,4 20,5 21,4 21,5 22,4 22,5 23,4 23,5",
                 "17,7:1 21,7:3 23,7:4",
                 "1~17,5:vertical 17,6:vertical | 3~21,5:vertical 21,6:vertical | 4~23,5:vertical 23,6:vertical",
                 "2=19,5:vertical 19,6:vertical 19,7:vertical", 6.5},
        RuleCase{"phone_status_unset", [] { return QList<ModulePtr>{status("P", 20, 4)}; },
                 "17,6 19,6 21,6 23,6 17,4 17,5 18,4 18,5 19,4 19,5 20,4 20,5 21,4 21,5 22,4 22,5 23,4 23,5",
                 "17,6:available 19,6:busy 21,6:ringing 23,6:unavailable",
                 "available~17,5:vertical | busy~19,5:vertical | ringing~21,5:vertical | unavailable~23,5:vertical", "",
                 6.5},
        RuleCase{"phone_status_busy_linked",
                 [] {
                     // Linking busy frees (19, 6), which its route then uses on the way down to
                     // (19, 7). Rows 4 and 5 stay reserved from column 17 to 23.
                     return QList<ModulePtr>{status("P", 20, 4, nullptr, "T"), terminal("T", 19, 8)};
                 },
                 "17,6 21,6 23,6 17,4 17,5 18,4 18,5 19,4 19,5 20,4 20,5 21,4 21,5 22,4 22,5 23,4 23,5",
                 "17,6:available 21,6:ringing 23,6:unavailable",
                 "available~17,5:vertical | ringing~21,5:vertical | unavailable~23,5:vertical",
                 "busy=19,5:vertical 19,6:vertical 19,7:vertical", 6.5},
        RuleCase{"agent_queue_without_limit",
                 [] {
                     // With both numbers at 0 the module has no output at all: the link to T is
                     // set, yet nothing is routed.
                     return QList<ModulePtr>{agentQueue("Q", 20, 4, 0, 0, "T"), terminal("T", 20, 8)};
                 },
                 "", "", "", "", std::nullopt},
        RuleCase{"agent_queue_with_limit_unset", [] { return QList<ModulePtr>{agentQueue("Q", 20, 4, 0, 3)}; },
                 "20,5 20,7 20,6 20,8 19,7 19,6 19,8 21,7 21,6 21,8", "20,7:next", "next~20,5:vertical 20,6:vertical",
                 "", std::nullopt},
        RuleCase{"agent_queue_with_limit_linked",
                 [] {
                     // Either number being nonzero opens the output: this case sets the first, the
                     // unset one above sets the second. Once linked, only the cell below the
                     // module stays reserved.
                     return QList<ModulePtr>{agentQueue("Q", 20, 4, 30, 0, "T"), terminal("T", 20, 8)};
                 },
                 "20,5", "", "", "next=20,5:vertical 20,6:vertical 20,7:vertical", std::nullopt},
        RuleCase{"read_keys_one_output_unset", [] { return QList<ModulePtr>{readKeys("K", 20, 4, 0)}; }, "20,6 20,7",
                 "20,7:onTrue", "onTrue~20,4:vertical 20,5:vertical 20,6:vertical", "", 0.0},
        RuleCase{"read_keys_one_output_linked",
                 [] {
                     // The route starts below the module at (20, 5), whereas the stub of the
                     // unlinked case starts in the module's own cell, (20, 4).
                     return QList<ModulePtr>{readKeys("K", 20, 4, 0, "T"), terminal("T", 20, 8)};
                 },
                 "", "", "", "onTrue=20,5:vertical 20,6:vertical 20,7:vertical", 0.0},
        // In one-output mode a linked onFalse still has its path.
        RuleCase{
            "read_keys_one_output_with_false",
            [] {
                // The second path leaves from (21, 5), the same side cell that the two-output mode
                // uses for onFalse. Two-output cases follow the conditional kind: tiles at x - 2
                // and x + 2, two rows down.
                return QList<ModulePtr>{readKeys("K", 20, 4, 0, "T", "F"), terminal("T", 20, 8), terminal("F", 22, 8)};
            },
            "", "", "",
            "onTrue=20,5:vertical 20,6:vertical 20,7:vertical | onFalse=21,5:topRight 22,5:bottomLeft "
            "22,6:vertical 22,7:vertical",
            0.0},
        RuleCase{"read_keys_two_outputs", [] { return QList<ModulePtr>{readKeys("K", 20, 4, 15)}; },
                 "19,4 19,5 21,4 21,5 18,6 18,5 18,7 17,6 17,5 17,7 19,6 19,5 19,7 22,6 22,5 22,7 21,6 21,5 21,7 23,6 "
                 "23,5 23,7",
                 "18,6:onTrue 22,6:onFalse",
                 "onTrue~19,5:topLeft 18,5:bottomRight | onFalse~21,5:topRight 22,5:bottomLeft", "", 2.5},
        RuleCase{"simple_queue_one_output", [] { return QList<ModulePtr>{simpleQueue("Q", 20, 4, 0, 0)}; },
                 "20,7 20,6 20,8 19,7 19,6 19,8 21,7 21,6 21,8", "20,7:onTrue",
                 "onTrue~20,4:vertical 20,5:vertical 20,6:vertical", "", 0.0},
        RuleCase{"simple_queue_two_outputs", [] { return QList<ModulePtr>{simpleQueue("Q", 20, 4, 60, 0)}; },
                 "19,4 19,5 21,4 21,5 18,6 18,5 18,7 17,6 17,5 17,7 19,6 19,5 19,7 22,6 22,5 22,7 21,6 21,5 21,7 23,6 "
                 "23,5 23,7",
                 "18,6:onTrue 22,6:onFalse",
                 "onTrue~19,5:topLeft 18,5:bottomRight | onFalse~21,5:topRight 22,5:bottomLeft", "", 2.5}),
    ruleCaseName);

// The crop spans columns 16 to 24 and rows 3 to 8, which leaves a margin around the reserved block
// of columns 18 to 22 and rows 4 to 7.
TEST(MultiOutputGoldenTest, VoiceMenuReservationAndStubs)
{
    const QList<ModulePtr> modules{voiceMenu("R", 20, 4, {{"0", ""}, {"1", ""}}, 5)};
    Dialplan dialplan;
    dialplan.modules = modules;
    DialplanLayout layout;
    rebuildDialplanLayout(layout, modules);
    EXPECT_EQ(dumpDialplanLayout(dialplan, layout, QRect(QPoint(16, 3), QPoint(24, 8))),
              QString::fromUtf8(readFixture(QStringLiteral("dialplan_grid/voice_menu_unset.txt"))));
}

// The choices of a menu are drawn alike: if one cannot be routed, all of them become default
// paths. The time-out is decided separately and stays routed here, even with its time set to 0.
TEST(MultiOutputRulesTest, OneChoiceWithoutRouteMakesEveryChoiceADefaultPath)
{
    ConsoleCapture console;
    const QList<ModulePtr> modules{voiceMenu("R", 20, 4, {{"1", "A"}, {"2", "B"}, {"3", "C"}}, 0, "T"),
                                   terminal("A", 18, 9), terminal("B", 20, 9), terminal("C", 22, 9),
                                   terminal("T", 30, 9)};
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    // B's entry cell is walled in.
    for (DialplanCell c : {DialplanCell(20, 7), DialplanCell(19, 8), DialplanCell(21, 8)})
        matrix.cells.block(c);
    const auto paths = DialplanModuleLayout::generatePathsToNextModule(modules[0], matrix.cells, modules);
    QStringList shapes;
    for (const DialplanPath& p : paths)
        shapes << p.outputKey + (p.generateDefaultPath ? QStringLiteral(" default") : QStringLiteral(" routed"));
    EXPECT_EQ(shapes, (QStringList{QStringLiteral("1 default"), QStringLiteral("2 default"),
                                   QStringLiteral("3 default"), QStringLiteral("onTimeout routed")}));
    // One failure gives one pair of lines, naming choice 2. Choices 1 and 3 turn into default
    // paths without a message of their own.
    EXPECT_EQ(console.lines(),
              (QStringList{QStringLiteral("NO PATH FOUND"),
                           QStringLiteral("rai - 2 : chemin introuvable. Tracé du chemin par défaut")}));
    // A default path keeps the indicator of its output.
    EXPECT_EQ(paths[0].startOutputIndicator, OutputIndicator::Digit(QStringLiteral("1")));
}

// The message names the output by its key, ringing, after the module type, so the four status
// outputs can be told apart on the console.
TEST(MultiOutputRulesTest, StatusPathWithoutRouteNamesItsKey)
{
    ConsoleCapture console;
    const QList<ModulePtr> modules{status("P", 20, 4, nullptr, nullptr, "T"), terminal("T", 21, 9)};
    DialplanMatrix matrix;
    DialplanMatrixUtils::placeModules(matrix, modules);
    // Ringing leaves from column 21, the third of 17, 19, 21 and 23; this is the entry cell above
    // T.
    matrix.cells.block({21, 8});
    const auto paths = DialplanModuleLayout::generatePathsToNextModule(modules[0], matrix.cells, modules);
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(paths[0].generateDefaultPath);
    // Only the last line is compared, since the search reports its own failure before it.
    EXPECT_EQ(console.lines().last(),
              QStringLiteral("personal_status - ringing : chemin introuvable. Tracé du chemin par défaut"));
}

// Indicators are looked up by output key. On a voice menu the time-out has a clock icon and a
// choice shows its key as text, while a key that no choice holds yields none.
TEST(MultiOutputRulesTest, AdditionalIndicators)
{
    const auto menu = voiceMenu("R", 20, 4, {{"5", ""}}, 5);
    const auto clock = DialplanModuleLayout::getAdditionalOutputIndicator(*menu, QStringLiteral("onTimeout"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->icon, ModuleIcons::circle_clock);
    EXPECT_EQ(clock->fillColor, 0xC80984E3u);
    EXPECT_EQ(clock->size, 40);
    const auto digit = DialplanModuleLayout::getAdditionalOutputIndicator(*menu, QStringLiteral("5"));
    ASSERT_TRUE(digit);
    EXPECT_EQ(digit->childKind, OutputIndicator::ChildKind::Text);
    EXPECT_EQ(digit->text, QStringLiteral("5"));
    EXPECT_FALSE(DialplanModuleLayout::getAdditionalOutputIndicator(*menu, QStringLiteral("#")));
    // A smart menu treats onTimeout like any other choice key, and this one has no choices, so
    // nothing is returned.
    EXPECT_FALSE(
        DialplanModuleLayout::getAdditionalOutputIndicator(*smartMenu("S", 1, 1, {}), QStringLiteral("onTimeout")));

    const auto phone = status("P", 20, 4);
    EXPECT_EQ(DialplanModuleLayout::getAdditionalOutputIndicator(*phone, QStringLiteral("busy"))->icon,
              ModuleIcons::customer_support);
    // Phone status has a fallback: a key it does not know still yields an icon, where the menus
    // yield nothing.
    EXPECT_EQ(DialplanModuleLayout::getAdditionalOutputIndicator(*phone, QStringLiteral("other"))->icon,
              ModuleIcons::phone_cross);
    // The indicator does not depend on the mode: with the setting at 0 the module has one output,
    // and onTrue still has its indicator.
    EXPECT_EQ(
        DialplanModuleLayout::getAdditionalOutputIndicator(*readKeys("K", 1, 1, 0), QStringLiteral("onTrue"))->size,
        40);
}

// One placing of a new terminal named "New" under the output given by key. Empty text in placedAt
// or written is itself an expectation, not a skipped check.
struct PlaceCase
{
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<ModulePtr()> module; // at (10, 4)
    const char* key;
    const char* placedAt; // "x,y", or "" for the new module returned as given
    const char* written;  // the link written, "field=value", or "" for nothing written
};

class SetNextWithCoordinatesTest : public ::testing::TestWithParam<PlaceCase>
{
};

// Writes a module's links in one text form per type, for comparison with PlaceCase::written. Unset
// and empty links read the same, and a type without a branch gives an empty string.
QString linkOf(const ModulePtr& m)
{
    // Only busy and idle are printed. A link written for unavailable therefore shows as "busy=
    // idle=", which still proves that those two were left alone.
    if (const auto* s = dynamic_cast<const PersonalStatusModule*>(m.get()))
        return QStringLiteral("busy=%1 idle=%2").arg(s->onBusy.value_or(QString()), s->onIdle.value_or(QString()));
    if (const auto* r = dynamic_cast<const RAIModule*>(m.get())) {
        QStringList parts;
        for (const RAIChoice& c : r->allChoices)
            parts << c.key + QLatin1Char('>') + c.action;
        // Without choices the joined part is empty and the text starts with a blank, hence the
        // expected " timeout>New".
        return parts.join(QLatin1Char(' ')) + QStringLiteral(" timeout>") + r->onTimeout.value_or(QString());
    }
    if (const auto* s = dynamic_cast<const SmartRAIModule*>(m.get())) {
        QStringList parts;
        for (const SmartRAIChoice& c : s->choices)
            parts << c.key + QLatin1Char('>') + c.action.value_or(QString());
        return parts.join(QLatin1Char(' '));
    }
    // Reached by the key reading and simple queue modules, whose cases expect this true/false
    // form.
    if (const auto* q = dynamic_cast<const ConditionalModule*>(m.get()))
        return QStringLiteral("true=%1 false=%2").arg(q->onTrue.value_or(QString()), q->onFalse.value_or(QString()));
    return {};
}

// Runs one case through either entry point. The module, the selection and the new terminal are
// made afresh on each call, so the two runs of a case cannot affect each other.
void expectPlaced(const PlaceCase& c, bool throughLayout)
{
    const ModulePtr module = c.module();
    // Collects the modules that the operation writes back, which lets the checks below tell a
    // changed link from no write at all.
    RecordingSelection ref({module});
    const ModulePtr fresh = terminal("New", 0, 0);
    const QString key = QString::fromLatin1(c.key);
    const ModulePtr placed = throughLayout ? DialplanModuleLayout::setNextWithCoordinates(module, ref, key, fresh)
                                           : module->setNextWithCoordinates(ref, key, fresh);
    // An empty text means that the very object passed in must come back: the comparison is between
    // shared pointers, not contents.
    if (!*c.placedAt) {
        EXPECT_EQ(placed, fresh);
    } else {
        // Only position and name are compared here, so the result may be the given object or
        // another one.
        EXPECT_EQ(QStringLiteral("%1,%2").arg(placed->xPos).arg(placed->yPos), QString::fromLatin1(c.placedAt));
        EXPECT_EQ(placed->name, QStringLiteral("New"));
    }
    if (!*c.written) {
        EXPECT_TRUE(ref.written.isEmpty());
    } else {
        // Exactly one write is expected. The assertion also guards the index below, as it leaves
        // this function when the count differs.
        ASSERT_EQ(ref.written.size(), 1);
        EXPECT_EQ(linkOf(ref.written[0]), QString::fromLatin1(c.written));
    }
}

TEST_P(SetNextWithCoordinatesTest, PlacesUnderTheOutputAndLinksIt)
{
    expectPlaced(GetParam(), true);
}

// The module's own operation follows the same rules: the editor and the forms call it.
TEST_P(SetNextWithCoordinatesTest, TheModulesOwnOperationAgrees)
{
    expectPlaced(GetParam(), false);
}

// Columns follow the spread, rows the tile of the type. Phone status at (10, 4) has its outputs at
// 7, 9, 11 and 13, so busy lands on (9, 6) and unavailable on (13, 6). The key available is stored
// in the idle link.
INSTANTIATE_TEST_SUITE_P(
    Spread, SetNextWithCoordinatesTest,
    ::testing::Values(
        PlaceCase{"status_busy", [] { return status("P", 10, 4); }, "busy", "9,6", "busy=New idle="},
        PlaceCase{"status_available", [] { return status("P", 10, 4); }, "available", "7,6", "busy= idle=New"},
        PlaceCase{"menu_choice",
                  [] {
                      // Two choices and the time-out stand at 8, 10 and 12, so the second choice
                      // lies straight below the module, three rows down.
                      return voiceMenu("R", 10, 4, {{"1", ""}, {"2", ""}}, 5);
                  },
                  "2", "10,7", "1> 2>New timeout>"},
        PlaceCase{"menu_timeout",
                  [] {
                      // Same menu as above; the time-out is the last of the three outputs, at
                      // column 12.
                      return voiceMenu("R", 10, 4, {{"1", ""}, {"2", ""}}, 5);
                  },
                  "onTimeout", "12,7", "1> 2> timeout>New"},
        PlaceCase{"menu_timeout_without_choice", [] { return voiceMenu("R", 10, 4, {}, 5); }, "onTimeout", "10,7",
                  " timeout>New"},
        // A choice key that no choice holds: returned unlinked, nothing written, no error.
        PlaceCase{"menu_unknown_choice",
                  [] {
                      // The new module comes back as given, without a position under the menu, and
                      // the menu's links stay untouched.
                      return voiceMenu("R", 10, 4, {{"1", ""}}, 0);
                  },
                  "7", "", ""},
        PlaceCase{"smart_choice",
                  [] {
                      // Three choices without a time-out also stand at 8, 10 and 12. Only the
                      // first link changes; the other two keep their empty targets.
                      return smartMenu("S", 10, 4, {{"1", ""}, {"2", ""}, {"3", ""}});
                  },
                  "1", "8,7", "1>New 2> 3>"},
        PlaceCase{"status_unavailable", [] { return status("P", 10, 4); }, "unavailable", "13,6", "busy= idle="},
        PlaceCase{"menu_first_of_three",
                  [] {
                      // Setting the time-out to 0 removes its column: with it the first of three
                      // choices would be at 7, without it at 8.
                      return voiceMenu("R", 10, 4, {{"1", ""}, {"2", ""}, {"3", ""}}, 0);
                  },
                  "1", "8,7", "1>New 2> 3> timeout>"},
        PlaceCase{"read_keys_true", [] { return readKeys("K", 10, 4, 5); }, "onTrue", "8,6", "true=New false="},
        PlaceCase{"simple_queue_false", [] { return simpleQueue("Q", 10, 4, 30, 3); }, "onFalse", "12,6",
                  "true= false=New"},
        PlaceCase{"smart_unknown_choice",
                  [] {
                      // For a smart menu onTimeout is just a choice key that none of its choices
                      // holds, so it ends like menu_unknown_choice and does not throw.
                      return smartMenu("S", 10, 4, {{"1", ""}});
                  },
                  "onTimeout", "", ""}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Two keys have no column to place under: a status key outside the four, and the time-out of a
// menu whose time is 0. Both throw, unlike an unknown choice key, which returns the module
// unlinked. The throw must come before any write, or the selection would hold a half-made change.
TEST(SetNextWithCoordinatesTest, KeysWithoutAPlaceRaiseAndWriteNothing)
{
    for (const ModulePtr& module : {ModulePtr(status("P", 10, 4)), ModulePtr(voiceMenu("R", 10, 4, {{"1", ""}}, 0))}) {
        RecordingSelection ref({module});
        // Picks the failing key by module type; "RAI" is the type text of the voice menu.
        const QString key =
            module->moduleType() == QLatin1String("RAI") ? QStringLiteral("onTimeout") : QStringLiteral("away");
        EXPECT_THROW(DialplanModuleLayout::setNextWithCoordinates(module, ref, key, terminal("New", 0, 0)),
                     DialplanLayoutError);
        EXPECT_TRUE(ref.written.isEmpty());
    }
}

// A module without spread outputs places the new one straight below itself, three rows down from 4
// to 7. The key "x" is not an output name and has no influence on the position.
TEST(SetNextWithCoordinatesTest, OtherModulesUseTheirOwnOperation)
{
    const ModulePtr module = classic("M", 10, 4);
    RecordingSelection ref({module});
    const ModulePtr placed =
        DialplanModuleLayout::setNextWithCoordinates(module, ref, QStringLiteral("x"), terminal("New", 0, 0));
    EXPECT_EQ(placed->xPos, 10);
    EXPECT_EQ(placed->yPos, 7);
}

// A plan to be laid out automatically, with the positions expected afterwards as placesText writes
// them, in list order.
struct SpreadLayoutCase
{
    const char* name;
    std::function<QList<ModulePtr>()> modules; // "S" links to "X" at (60, 4)
    const char* places;
};

class SpreadAutoLayoutTest : public ::testing::TestWithParam<SpreadLayoutCase>
{
};

// The modules start at (0, 0), so the expected positions come from the layout run and not from the
// input. The plan is changed in place.
TEST_P(SpreadAutoLayoutTest, SpreadsTheTargetsOfEachOutput)
{
    Dialplan d;
    d.modules = GetParam().modules();
    DialplanUtils::updateToNewVersion(d);
    EXPECT_EQ(placesText(d), QString::fromLatin1(GetParam().places));
}

// The start goes to (60, 1) and its target three rows below. Targets then take the column and row
// of the tile of their output, as in the placing table above.
INSTANTIATE_TEST_SUITE_P(
    Menus, SpreadAutoLayoutTest,
    ::testing::Values(
        SpreadLayoutCase{"three_choices",
                         [] {
                             // Three outputs around column 60 give 58, 60 and 62, three rows below
                             // the menu.
                             return QList<ModulePtr>{start("S", 0, 0, "X"),
                                                     voiceMenu("X", 0, 0, {{"1", "A"}, {"2", "B"}, {"3", "C"}}, 0),
                                                     terminal("A", 0, 0), terminal("B", 0, 0), terminal("C", 0, 0)};
                         },
                         "S 60,1 | X 60,4 | A 58,7 | B 60,7 | C 62,7"},
        SpreadLayoutCase{
            "three_choices_and_timeout",
            [] {
                // The active time-out makes a fourth output, so the row shifts to 57, 59, 61 and
                // 63.
                return QList<ModulePtr>{
                    start("S", 0, 0, "X"), voiceMenu("X", 0, 0, {{"1", "A"}, {"2", "B"}, {"3", "C"}}, 10, "T"),
                    terminal("A", 0, 0),   terminal("B", 0, 0),
                    terminal("C", 0, 0),   terminal("T", 0, 0)};
            },
            "S 60,1 | X 60,4 | A 57,7 | B 59,7 | C 61,7 | T 63,7"},
        // The time-out target is kept even while the time-out is 0.
        SpreadLayoutCase{"timeout_target_without_timeout",
                         [] {
                             return QList<ModulePtr>{start("S", 0, 0, "X"),
                                                     voiceMenu("X", 0, 0, {{"1", "A"}, {"2", "B"}, {"3", "C"}}, 0, "T"),
                                                     terminal("A", 0, 0),
                                                     terminal("B", 0, 0),
                                                     terminal("C", 0, 0),
                                                     terminal("T", 0, 0)};
                         },
                         "S 60,1 | X 60,4 | A 58,7 | B 60,7 | C 62,7 | T 62,7"},
        SpreadLayoutCase{"phone_status",
                         [] {
                             // The four targets use the same columns as a menu with four outputs
                             // but sit two rows down, at row 6.
                             return QList<ModulePtr>{start("S", 0, 0, "X"), status("X", 0, 0, "A", "B", "C", "D"),
                                                     terminal("A", 0, 0),   terminal("B", 0, 0),
                                                     terminal("C", 0, 0),   terminal("D", 0, 0)};
                         },
                         "S 60,1 | X 60,4 | A 57,6 | B 59,6 | C 61,6 | D 63,6"},
        SpreadLayoutCase{"smart_menu_two_choices",
                         [] {
                             // Two outputs stand at 59 and 61. A2 shows that the layout goes on
                             // below a spread target: it stays in A's column, three rows further
                             // down.
                             return QList<ModulePtr>{
                                 start("S", 0, 0, "X"), smartMenu("X", 0, 0, {{"1", "A"}, {"2", "B"}}),
                                 classic("A", 0, 0, "A2"), terminal("B", 0, 0), terminal("A2", 0, 0)};
                         },
                         "S 60,1 | X 60,4 | A 59,7 | B 61,7 | A2 59,10"},
        // A voice menu below a condition widens it by its spread; an empty one by nothing.
        SpreadLayoutCase{"menu_below_a_condition",
                         [] {
                             // A condition normally sets its targets two columns to each side, at
                             // 58 and 62. The menu X pushes that to six on both sides, 54 and 66,
                             // although E on the other side is empty.
                             return QList<ModulePtr>{start("S", 0, 0, "C"), condition("C", 0, 0, "X", "E"),
                                                     voiceMenu("X", 0, 0, {{"1", ""}, {"2", ""}}, 5),
                                                     voiceMenu("E", 0, 0, {}, 0)};
                         },
                         "S 60,1 | C 60,4 | X 54,6 | E 66,6"},
        SpreadLayoutCase{"empty_menu_below_a_condition",
                         [] {
                             // The empty menu adds nothing, so E stays at 58, two columns left of
                             // the condition.
                             return QList<ModulePtr>{start("S", 0, 0, "C"), condition("C", 0, 0, "E", nullptr),
                                                     voiceMenu("E", 0, 0, {}, 0)};
                         },
                         "S 60,1 | C 60,4 | E 58,6"}),
    [](const ::testing::TestParamInfo<SpreadLayoutCase>& info) { return std::string(info.param.name); });

} // namespace
