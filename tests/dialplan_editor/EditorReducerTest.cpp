/*
 * Checks the dialplan editor's event functions without any widget: an event takes the current
 * states and the dialplan and returns a change holding optional new states, an optional new
 * dialplan and notices. Case tables write the starting states as short tokens, which statesOf()
 * turns into objects, run one event on the small dialplan of fixture(), and compare the outcome as
 * text through statesText(), dialplanText() and noticesText(). Direct tests of the state list and
 * of the controller that holds it come first, then the tables for general events, link picking and
 * module moves. A long seeded random walk closes the file and checks rules that must hold across
 * sequences of events.
 */
#include "EditorStatesText.h"
#include "controllers/site/DialplanEditorController.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"

#include <gtest/gtest.h>

#include <random>

namespace halix {
namespace {

using namespace test;
using R = DialplanEditorReducer;
using L = DialplanEditorStateList;

// Module0 (start) leads to Module1; Module1 (60,4), Module2 (true/false, 70,4) and Module3
// (terminal, 80,4) lead nowhere.
Dialplan fixture()
{
    // Rendered by dialplanText() this reads "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/
    // Module3@80,4", with "/" between the two exits of Module2. The expected texts in the tables
    // are this line with the event's edit applied, so changing a position or a link here means
    // changing them too.
    return dialplan("DialPlan1", {startAt(60, 1, "Module1"), wait("Module1", 60, 4), dayNight("Module2", 70, 4),
                                  hangup("Module3", 80, 4)});
}

// Returns the pointer held by the dialplan itself, not a copy, so an event gets the same module
// object that its dialplan contains.
ModulePtr moduleOf(const Dialplan& d, const char* name)
{
    for (const ModulePtr& m : d.modules)
        if (m->name == QLatin1String(name))
            return m;
    // A name that is not in the dialplan gives null. The case for a missing module therefore
    // passes the name "Module7" straight to deleteModule() and does not come through here.
    return nullptr;
}

// Only the path key varies. Links made with different keys stand for different paths between the
// same two modules, which is what the picking cases need to tell "p" from "q".
DialplanLink pathLink(const char* pathKey)
{
    DialplanLink l;
    l.pathKey = QString::fromLatin1(pathKey);
    l.moduleName = QStringLiteral("Module0");
    l.nextModuleName = QStringLiteral("Module1");
    return l;
}

// The cell holds a single link, so the cases that enter or click it can expect "link=p1" as the
// pick without depending on an order of links.
DialplanPathCell pathCell()
{
    return {61, 2, {}, {pathLink("p1")}};
}

// The name and position are chosen to show up in results. The next free name in fixture() is
// Module4, so an expected "Module4" proves that the event renamed the template and "Module9" that
// it kept the name. Column 0 and row 0 are refused as placements, so a placed module must have got
// its position from the event.
ModulePtr newTemplate()
{
    return wait("Module9", 0, 0);
}

// States from tokens: M1c/M1h (module panel on Module1 by click/hover), Pc/Ph (path panel on
// the cell), B (Module2's onTrue waits), B1 (Module1's next waits), N (Module9 waits), U.
DialplanEditorStates statesOf(const char* spec, const Dialplan& d)
{
    // The order of the tokens becomes the order of the list, and the expected texts depend on it.
    // The list is built directly, without addState(), so a spec such as "M1c Pc B" can hold two
    // panels at once, which the list operations would not be asked to produce.
    DialplanEditorStates out;
    // Empty parts are skipped, so the spec "" gives an empty list. A token that matches no branch
    // adds nothing, so a new token needs its own branch before a case can use it.
    for (const QString& token : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The last letter decides how the panel was opened: "h" sets the hover flag and "c" leaves
        // it false. The panel starts on page 0, hence "Module(Module1,click,0)" in the expected
        // texts.
        if (token == QLatin1String("M1c") || token == QLatin1String("M1h"))
            out << std::make_shared<const ModuleDetailDES>(token.endsWith(QLatin1Char('h')), moduleOf(d, "Module1"), 0);
        else if (token == QLatin1String("Pc") || token == QLatin1String("Ph"))
            out << std::make_shared<const PathDetailDES>(token.endsWith(QLatin1Char('h')), QList<DialplanPath>{},
                                                         pathCell().links, pathLink("p1"), false, 61, 2);
        else if (token == QLatin1String("B"))
            out << std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module2"), QStringLiteral("onTrue"));
        else if (token == QLatin1String("B1"))
            out << std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module1"), QStringLiteral("next"));
        else if (token == QLatin1String("N"))
            out << std::make_shared<const SelectNewModuleDES>(newTemplate());
        else if (token == QLatin1String("U"))
            out << std::make_shared<const ShowUnavailableTilesDES>();
    }
    return out;
}

TEST(EditorStateList, AddRemoveAndQuery)
{
    const Dialplan d = fixture();
    // A new module panel goes last; the waiting link stays first.
    auto states = statesOf("M1c B", d);
    // Adding a panel replaces the one already there instead of stacking a second: "M1c B" loses
    // the panel on Module1, keeps the waiting link and gets the panel on Module2, page 1, at the
    // end.
    states = L::addState<ModuleDetailDES>(states,
                                          std::make_shared<const ModuleDetailDES>(false, moduleOf(d, "Module2"), 1));
    EXPECT_EQ(statesText(states), QStringLiteral("Bound(Module2,onTrue) Module(Module2,click,1)"));

    // Removing by a base type takes out every state derived from it. AbstractDetailsDES covers
    // both the path panel and the module panel here, while the waiting link and the unavailable
    // tiles stay in their order.
    EXPECT_EQ(statesText(L::removeState<AbstractDetailsDES>(statesOf("Pc B M1c U", d))),
              QStringLiteral("Bound(Module2,onTrue) Unavailable"));
    // AbstractSelectDES covers both kinds of waiting, a link looking for its target and a new
    // module looking for its place.
    EXPECT_EQ(statesText(L::removeState<AbstractSelectDES>(statesOf("B M1c N", d))),
              QStringLiteral("Module(Module1,click,0)"));
    // With no type given, the whole list is emptied.
    EXPECT_TRUE(L::removeState(statesOf("B M1c N", d)).isEmpty());

    // A lookup by base type returns the concrete panel, whichever kind it is, so callers can ask
    // for "the open panel" and cast afterwards.
    EXPECT_TRUE(std::dynamic_pointer_cast<const PathDetailDES>(L::getState<AbstractDetailsDES>(statesOf("B Pc", d))));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<const ModuleDetailDES>(L::getState<AbstractDetailsDES>(statesOf("U M1h", d))));
    // Waiting states and unavailable tiles are not panels, so the lookup gives null even though
    // the list is not empty.
    EXPECT_FALSE(L::getState<AbstractDetailsDES>(statesOf("B N U", d)));

    // The same object added twice is kept once, last.
    const auto waiting = std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module1"), QStringLiteral("next"));
    states = L::addState<SelectBoundModuleDES>(L::addState<SelectBoundModuleDES>({}, waiting), waiting);
    EXPECT_EQ(states.size(), 1);
}

TEST(EditorStateList, PathCopyKeepsTheCell)
{
    // Starts with a pick made by hover (the "true") inside a panel opened by click (the first
    // "false"). The two flags are separate, and the copies below must change only the one about
    // the pick.
    const auto path = std::make_shared<const PathDetailDES>(false, QList<DialplanPath>{}, pathCell().links,
                                                            pathLink("p1"), true, 61, 2);
    // An explicitly passed empty link clears the pick, while leaving the argument out, as in the
    // second copy, keeps it. Without that distinction a copy could not both drop a pick and
    // preserve one.
    const auto cleared = path->copyWith(false, std::optional<DialplanLink>(std::nullopt));
    EXPECT_FALSE(cleared->link);
    EXPECT_FALSE(cleared->isPathHover);
    EXPECT_EQ(cleared->x, 61);
    EXPECT_EQ(cleared->y, 2);
    EXPECT_EQ(cleared->links.size(), 1);
    const auto kept = path->copyWith(false);
    ASSERT_TRUE(kept->link);
    EXPECT_EQ(kept->link->pathKey, QStringLiteral("p1"));

    const auto module = std::make_shared<const ModuleDetailDES>(true, wait("Module1", 1, 1), 0);
    // Here nullopt means "leave the hover flag as it is", so turning to page 3 must not turn a
    // hover panel into a clicked one. The copy also shares the same module pointer.
    const auto turned = module->copyWith(std::nullopt, 3);
    EXPECT_TRUE(turned->isHover);
    EXPECT_EQ(turned->pageIndex, 3);
    EXPECT_EQ(turned->module, module->module);
}

TEST(EditorStateList, TheHolderNotifiesOnEveryOperation)
{
    state::Container container;
    auto& editor = container.get(dialplanEditorControllerProvider);
    int notified = 0;
    auto s = editor.listen([&] { ++notified; });
    editor.removeState<SelectNewModuleDES>();
    EXPECT_EQ(notified, 1) << "removing nothing still notifies";
    editor.addState<ShowUnavailableTilesDES>(std::make_shared<const ShowUnavailableTilesDES>());
    editor.resetStates();
    editor.resetStates();
    // One for the removal, one for the addition and one for each reset. The second reset finds an
    // empty list and still counts, so listeners must cope with notifications that bring no
    // difference.
    EXPECT_EQ(notified, 4);
    EXPECT_TRUE(editor.get().isEmpty());
}

// One row of the event table. The name becomes part of the test's name, so it must be unique in
// the table and made of letters, digits and underscores only.
struct EventCase
{
    const char* name;
    const char* before;
    // Gives events with different arguments one common signature. The rows wrap them in lambdas
    // that take both the states and the dialplan and ignore what the event does not need.
    std::function<DialplanEditorChange(const DialplanEditorStates&, const Dialplan&)> event;
    const char* after;    // "=" when the states stay as they are
    const char* dialplan; // "" when the dialplan stays as it is
    // Notices as noticesText() writes them, for instance
    // "warning:dialplans.editor.invalid_placement", or "" when none is expected.
    const char* notices;
};

class EditorEvents : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(EditorEvents, ChangeStatesDialplanAndNotices)
{
    const EventCase& c = GetParam();
    const Dialplan d = fixture();
    const DialplanEditorChange change = c.event(statesOf(c.before, d), d);
    // "=" and "" are different expectations. "=" means that the event returned no states at all,
    // so nothing would be written, while "" means that it returned an empty list, as when leaving
    // a hovered path cell closes the only panel.
    if (QLatin1String(c.after) == QLatin1String("="))
        EXPECT_FALSE(change.states) << statesText(*change.states).toStdString();
    else {
        // ASSERT and not EXPECT, because the next line dereferences the optional: a missing value
        // has to end the test here.
        ASSERT_TRUE(change.states);
        EXPECT_EQ(statesText(*change.states), QString::fromLatin1(c.after));
    }
    // For the dialplan "" stands for "not returned". It cannot be confused with a result, since a
    // dialplan with modules never renders as empty text.
    if (!*c.dialplan)
        EXPECT_FALSE(change.dialplan) << dialplanText(*change.dialplan).toStdString();
    else {
        ASSERT_TRUE(change.dialplan);
        EXPECT_EQ(dialplanText(*change.dialplan), QString::fromLatin1(c.dialplan));
    }
    // Compared in every row, so a notice that a row does not list fails it too.
    EXPECT_EQ(noticesText(change.notices), QString::fromLatin1(c.notices));
}

// Builds a click event for the named module, looked up in the dialplan that the event receives. It
// captures the bare pointer to the name, so the name has to outlive the table, as a string literal
// does.
const auto M = [](const char* name) {
    return [name](const DialplanEditorStates& s, const Dialplan& d) { return R::clickModule(s, d, moduleOf(d, name)); };
};
// The tile carries the cell where a module would go and the exit that would lead to it. The tile
// (60, 7, "Module1", "next") lies three rows below Module1 at (60, 4).
const auto tile = [](double x, double y, const char* module, const char* key) {
    return DialplanAddModuleTile{x, y, QString::fromLatin1(module), QString::fromLatin1(key)};
};

// For the dialplan column only; unchanged states are written "=" instead.
const char* const kUnchanged = "";

// A worked row: "click_module_completes_link" starts from "M1c Pc B", where onTrue of Module2
// waits. Clicking Module3 turns "Module2@70,4>/" into "Module2@70,4>Module3/", ends the waiting
// and closes the path panel, but leaves the panel on Module1 instead of opening one on Module3.
// Refused placements also differ: clickAddTile() and dropNewModule() keep the new module waiting,
// whereas dropOnAddTile() ends both the drag's waiting module and nothing else, so "N U" becomes
// "Unavailable".
INSTANTIATE_TEST_SUITE_P(
    Reducer, EditorEvents,
    ::testing::Values(
        EventCase{"click_module", "Ph N U", M("Module2"), "Unavailable Module(Module2,click,0)", kUnchanged, ""},
        EventCase{"click_module_completes_link", "M1c Pc B", M("Module3"), "Module(Module1,click,0)",
                  "Module0@60,1>Module1 Module1@60,4 Module2@70,4>Module3/ Module3@80,4", ""},
        EventCase{"details_entry_keeps_pending_new", "Pc N",
                  [](auto& s, auto& d) { return R::tapModule(s, d, moduleOf(d, "Module1")); },
                  "New(Module9) Module(Module1,click,0)", kUnchanged, ""},
        EventCase{"enter_module", "", [](auto& s, auto& d) { return R::enterModule(s, moduleOf(d, "Module1"), false); },
                  "Module(Module1,hover,0)", kUnchanged, ""},
        EventCase{"enter_module_replaces_hover_panel", "Ph",
                  [](auto& s, auto& d) { return R::enterModule(s, moduleOf(d, "Module1"), false); },
                  "Module(Module1,hover,0)", kUnchanged, ""},
        EventCase{"enter_module_keeps_click_panel", "Pc",
                  [](auto& s, auto& d) { return R::enterModule(s, moduleOf(d, "Module1"), false); }, "=", kUnchanged,
                  ""},
        EventCase{"enter_module_while_new_waits", "N",
                  [](auto& s, auto& d) { return R::enterModule(s, moduleOf(d, "Module1"), false); }, "=", kUnchanged,
                  ""},
        EventCase{"enter_module_while_dragging", "",
                  [](auto& s, auto& d) { return R::enterModule(s, moduleOf(d, "Module1"), true); }, "=", kUnchanged,
                  ""},
        EventCase{"leave_module_hover", "M1h B", [](auto& s, auto&) { return R::leaveModule(s); },
                  "Bound(Module2,onTrue)", kUnchanged, ""},
        EventCase{"leave_module_click", "M1c", [](auto& s, auto&) { return R::leaveModule(s); }, "=", kUnchanged, ""},
        EventCase{"enter_path_cell", "M1h", [](auto& s, auto&) { return R::enterPathCell(s, pathCell(), false); },
                  "Path(61,2,hover,link=p1)", kUnchanged, ""},
        EventCase{"enter_path_cell_while_link_waits", "B",
                  [](auto& s, auto&) { return R::enterPathCell(s, pathCell(), false); }, "=", kUnchanged, ""},
        EventCase{"enter_path_cell_keeps_click_panel", "M1c",
                  [](auto& s, auto&) { return R::enterPathCell(s, pathCell(), false); }, "=", kUnchanged, ""},
        EventCase{"leave_path_cell_hover", "Ph", [](auto& s, auto&) { return R::leavePathCell(s); }, "", kUnchanged,
                  ""},
        EventCase{"leave_path_cell_click", "Pc", [](auto& s, auto&) { return R::leavePathCell(s); }, "=", kUnchanged,
                  ""},
        EventCase{"click_path_cell", "M1c B", [](auto& s, auto&) { return R::clickPathCell(s, pathCell()); },
                  "Path(61,2,click,link=p1)", kUnchanged, ""},
        EventCase{"enter_free_canvas_hover", "M1h U", [](auto& s, auto&) { return R::enterFreeCanvas(s, false); },
                  "Unavailable", kUnchanged, ""},
        EventCase{"enter_free_canvas_click", "M1c", [](auto& s, auto&) { return R::enterFreeCanvas(s, false); }, "=",
                  kUnchanged, ""},
        EventCase{"enter_free_canvas_dragging", "M1h", [](auto& s, auto&) { return R::enterFreeCanvas(s, true); },
                  "=", kUnchanged, ""},
        EventCase{"click_add_tile_waits_for_target", "M1c",
                  [](auto& s, auto& d) { return R::clickAddTile(s, d, tile(60, 7, "Module1", "next")); },
                  "Module(Module1,click,0) Bound(Module1,next)", kUnchanged, ""},
        EventCase{"click_add_tile_places_new", "N",
                  [](auto& s, auto& d) { return R::clickAddTile(s, d, tile(60, 7, "Module1", "next")); },
                  "Module(Module9,click,0)",
                  "Module0@60,1>Module1 Module1@60,4>Module9 Module2@70,4>/ Module3@80,4 Module9@60,7",
                  "success:dialplans.editor.create_module_success"},
        EventCase{"click_add_tile_outside_grid", "N",
                  [](auto& s, auto& d) { return R::clickAddTile(s, d, tile(60, 99, "Module1", "next")); }, "=",
                  kUnchanged, "warning:dialplans.editor.invalid_placement"},
        EventCase{"drop_on_add_tile", "N U",
                  [](auto& s, auto& d) { return R::dropOnAddTile(s, d, tile(60, 7, "Module1", "next"), newTemplate()); },
                  "Unavailable Module(Module9,click,0)",
                  "Module0@60,1>Module1 Module1@60,4>Module9 Module2@70,4>/ Module3@80,4 Module9@60,7",
                  "success:dialplans.editor.create_module_success"},
        EventCase{"drop_on_add_tile_outside_grid", "N U",
                  [](auto& s, auto& d) { return R::dropOnAddTile(s, d, tile(0, 7, "Module1", "next"), newTemplate()); },
                  "Unavailable", kUnchanged, "warning:dialplans.editor.invalid_placement"},
        EventCase{"drop_on_add_tile_without_new", "",
                  [](auto& s, auto& d) { return R::dropOnAddTile(s, d, tile(60, 7, "Module1", "next"), newTemplate()); },
                  "=", kUnchanged, ""},
        EventCase{"drag_over_add_tile_moves_and_links", "U",
                  [](auto& s, auto& d) {
                      // Hovering with a dragged module already edits the dialplan: Module3 goes
                      // from (80, 4) to (60, 7) and becomes the target of Module1's next exit. The
                      // states stay as they are and no notice is given.
                      return R::dragOverAddTile(s, d, tile(60, 7, "Module1", "next"), moduleOf(d, "Module3"));
                  },
                  "=", "Module0@60,1>Module1 Module1@60,4>Module3 Module2@70,4>/ Module3@60,7", ""},
        EventCase{"drag_over_own_add_tile", "U",
                  [](auto& s, auto& d) {
                      // Module1 is dragged over the tile of its own exit. Accepting it would link
                      // the module to itself, so nothing may change.
                      return R::dragOverAddTile(s, d, tile(60, 7, "Module1", "next"), moduleOf(d, "Module1"));
                  },
                  "=", kUnchanged, ""},
        EventCase{"drag_over_add_tile_while_new_waits", "N U",
                  [](auto& s, auto& d) {
                      // The same tile and module as in the accepted case, but a waiting new module
                      // blocks the move.
                      return R::dragOverAddTile(s, d, tile(60, 7, "Module1", "next"), moduleOf(d, "Module3"));
                  },
                  "=", kUnchanged, ""},
        EventCase{"drop_new_on_free_cell", "N U", [](auto& s, auto& d) { return R::dropNewModule(s, d, {90, 10}); },
                  "Module(Module4,click,0)",
                  "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@80,4 Module4@90,10",
                  "success:dialplans.editor.create_module_success"},
        EventCase{"drop_new_next_to_module", "N U", [](auto& s, auto& d) { return R::dropNewModule(s, d, {61, 5}); },
                  "=", kUnchanged, "warning:dialplans.editor.invalid_placement"},
        EventCase{"drop_new_out_of_bounds", "N U", [](auto& s, auto& d) { return R::dropNewModule(s, d, {120, 10}); },
                  "=", kUnchanged, "warning:dialplans.editor.invalid_placement"},
        EventCase{"drop_without_new", "U", [](auto& s, auto& d) { return R::dropNewModule(s, d, {90, 10}); }, "=",
                  kUnchanged, ""},
        EventCase{"module_drag_starts", "Pc B", [](auto& s, auto&) { return R::moduleDragStarted(s); },
                  "Bound(Module2,onTrue) Unavailable", kUnchanged, ""},
        EventCase{"module_drag_ends", "U M1c", [](auto& s, auto&) { return R::moduleDragEnded(s); },
                  "Module(Module1,click,0)", kUnchanged, ""},
        EventCase{"template_drag_starts", "Pc",
                  [](auto& s, auto& d) { return R::templateDragStarted(s, d, newTemplate()); },
                  "New(Module4) Unavailable", kUnchanged, ""},
        EventCase{"template_drag_ends", "N U M1c", [](auto& s, auto&) { return R::templateDragEnded(s); },
                  "Module(Module1,click,0)", kUnchanged, ""},
        EventCase{"click_template", "M1c U", [](auto& s, auto& d) { return R::clickTemplate(s, d, newTemplate()); },
                  "Unavailable New(Module4)", kUnchanged, ""},
        EventCase{"click_template_while_link_waits", "M1c B1",
                  [](auto& s, auto& d) { return R::clickTemplate(s, d, newTemplate()); }, "Module(Module4,click,0)",
                  "Module0@60,1>Module1 Module1@60,4>Module4 Module2@70,4>/ Module3@80,4 Module4@60,7", ""},
        EventCase{"cancel", "M1c B", [](auto& s, auto&) { return R::cancelSelection(s); }, "Module(Module1,click,0)",
                  kUnchanged, ""},
        EventCase{"start_link", "M1c",
                  [](auto& s, auto&) { return R::startLink(s, QStringLiteral("Module2"), QStringLiteral("onFalse")); },
                  "Module(Module1,click,0) Bound(Module2,onFalse)", kUnchanged, ""},
        EventCase{"delete_module", "M1c B",
                  [](auto& s, auto& d) { return R::deleteModule(s, d, QStringLiteral("Module1")); },
                  "Bound(Module2,onTrue)", "Module0@60,1 Module2@70,4>/ Module3@80,4",
                  "success:dialplans.editor.delete_module_success"},
        EventCase{"delete_missing_module", "M1c",
                  [](auto& s, auto& d) { return R::deleteModule(s, d, QStringLiteral("Module7")); }, "=", kUnchanged,
                  "delete_error"},
        EventCase{"delete_link", "Pc",
                  [](auto& s, auto& d) {
                      // The start loses its target ("Module0@60,1" without ">Module1") while both
                      // modules stay in place, and the path panel closes, which leaves an empty
                      // list.
                      return R::deleteLink(s, d, QStringLiteral("Module0"), QStringLiteral("Module1"));
                  },
                  "", "Module0@60,1 Module1@60,4 Module2@70,4>/ Module3@80,4",
                  "success:dialplans.editor.delete_link_success"},
        EventCase{"turn_page", "B M1c", [](auto& s, auto&) { return R::turnPage(s, 2); },
                  "Bound(Module2,onTrue) Module(Module1,click,2)", kUnchanged, ""},
        EventCase{"open_module_from_path_panel", "Pc",
                  [](auto& s, auto& d) { return R::openModuleFromPanel(s, moduleOf(d, "Module3")); },
                  "Module(Module3,click,0)", kUnchanged, ""},
        EventCase{"close_module_panel", "M1c B", [](auto& s, auto&) { return R::closeModulePanel(s); },
                  "Bound(Module2,onTrue)", kUnchanged, ""},
        EventCase{"close_path_panel", "Pc", [](auto& s, auto&) { return R::closePathPanel(s); }, "", kUnchanged, ""},
        EventCase{"favourite", "",
                  [](auto& s, auto& d) { return R::toggleFavourite(s, d, QStringLiteral("Module3")); }, "=",
                  "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@80,4*", ""},
        EventCase{"reset", "M1c B U", [](auto& s, auto&) { return R::reset(s); }, "", kUnchanged, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the picking table. The starting panel is the same throughout, opened by click on cell
// (3, 4) with the links "p" and "q"; only the pick and the way it was made vary.
struct LinkPickCase
{
    const char* name;
    // Tells how the link was picked, not how the panel was opened. A pick made by hover may be
    // moved or cleared by later hovers, one made by click may not.
    bool pickedByHover;
    const char* picked; // path key of the picked link, "" for none
    const char* event;  // "click q", "enter q", "leave"
    const char* after;  // "=" for unchanged
};

class LinkPicking : public ::testing::TestWithParam<LinkPickCase>
{
};

TEST_P(LinkPicking, FollowsClicksAndHovers)
{
    const LinkPickCase& c = GetParam();
    std::optional<DialplanLink> picked;
    if (*c.picked)
        picked = pathLink(c.picked);
    // The leading false marks the panel as opened by click; c.pickedByHover further on belongs to
    // the pick inside it.
    const DialplanEditorStates states{std::make_shared<const PathDetailDES>(
        false, QList<DialplanPath>{}, QList<DialplanLink>{pathLink("p"), pathLink("q")}, picked, c.pickedByHover, 3,
        4)};
    const QString event = QString::fromLatin1(c.event);
    DialplanEditorChange change;
    if (event.startsWith(QLatin1String("click")))
        change = R::clickLink(states, pathLink(event.section(QLatin1Char(' '), 1).toLatin1().constData()));
    else if (event.startsWith(QLatin1String("enter")))
        change = R::enterLink(states, pathLink(event.section(QLatin1Char(' '), 1).toLatin1().constData()));
    else
        change = R::leaveLink(states);
    if (QLatin1String(c.after) == QLatin1String("="))
        EXPECT_FALSE(change.states);
    else {
        ASSERT_TRUE(change.states);
        EXPECT_EQ(statesText(*change.states), QString::fromLatin1(c.after));
    }
}

// Clicks win over hovers. With "p" picked by hover, entering "q" moves the pick and keeps it
// marked pathHover; with "p" picked by click, the same event returns nothing. Clicking "q"
// replaces a hovered pick and drops the mark, so leaving the link afterwards would no longer clear
// it.
INSTANTIATE_TEST_SUITE_P(
    Reducer, LinkPicking,
    ::testing::Values(LinkPickCase{"click_picks", false, "", "click q", "Path(3,4,click,link=q)"},
                      LinkPickCase{"hover_picks_when_none", false, "", "enter q", "Path(3,4,click,link=q,pathHover)"},
                      LinkPickCase{"hover_keeps_clicked", false, "p", "enter q", "="},
                      LinkPickCase{"hover_moves_hovered", true, "p", "enter q", "Path(3,4,click,link=q,pathHover)"},
                      LinkPickCase{"hover_same_path_stays", true, "q", "enter q", "="},
                      LinkPickCase{"leave_clears_hovered", true, "q", "leave", "Path(3,4,click,link=none)"},
                      LinkPickCase{"leave_keeps_clicked", false, "q", "leave", "="},
                      LinkPickCase{"click_replaces_hovered", true, "p", "click q", "Path(3,4,click,link=q)"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the move table, for a module dragged to a cell of the canvas.
struct MoveCase
{
    const char* name;
    const char* module;
    const char* before;
    DialplanCell cell;
    // A move to this same cell is ignored: (90, 20) is accepted for Module3 when no last cell is
    // given and refused when the last cell is (90, 20) too.
    std::optional<DialplanCell> lastCell;
    // Separate from the dialplan column, because a move can be accepted without a write: returning
    // Module3 to its own cell (80, 4) is accepted and changes nothing.
    bool accepted;
    const char* dialplan; // "" for no write
};

class CanvasMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(CanvasMoves, AcceptOrIgnore)
{
    const MoveCase& c = GetParam();
    const Dialplan d = fixture();
    const auto move = R::moveModule(statesOf(c.before, d), d, moduleOf(d, c.module), c.cell, c.lastCell);
    EXPECT_EQ(move.acceptedCell.has_value(), c.accepted);
    if (c.accepted) {
        // The accepted cell is exactly the requested one, with no snapping to a neighbour.
        EXPECT_EQ(*move.acceptedCell, c.cell);
    }
    // Moving a module never returns states, whether the move is accepted or not.
    EXPECT_FALSE(move.change.states);
    if (!*c.dialplan)
        EXPECT_FALSE(move.change.dialplan);
    else {
        ASSERT_TRUE(move.change.dialplan);
        EXPECT_EQ(dialplanText(*move.change.dialplan), QString::fromLatin1(c.dialplan));
    }
}

// The refused cells mark the limits. Columns 0 and 120 and row 0 are out, and so is row 99. Cell
// (71, 5) touches Module2 at (70, 4) diagonally. Cell (70, 1) is itself empty but lies three rows
// above Module2, too close for Module1.
INSTANTIATE_TEST_SUITE_P(
    Reducer, CanvasMoves,
    ::testing::Values(
        MoveCase{"free_cell", "Module3", "U", {90, 20}, std::nullopt, true,
                 "Module0@60,1>Module1 Module1@60,4 Module2@70,4>/ Module3@90,20"},
        MoveCase{"own_cell", "Module3", "U", {80, 4}, {{90, 20}}, true, ""},
        MoveCase{"last_cell_again", "Module3", "U", {90, 20}, {{90, 20}}, false, ""},
        MoveCase{"next_to_module", "Module3", "U", {71, 5}, std::nullopt, false, ""},
        MoveCase{"reserved_cells_touch_module", "Module1", "U", {70, 1}, std::nullopt, false, ""},
        MoveCase{"column_0", "Module3", "U", {0, 20}, std::nullopt, false, ""},
        MoveCase{"column_120", "Module3", "U", {120, 20}, std::nullopt, false, ""},
        MoveCase{"row_0", "Module3", "U", {90, 0}, std::nullopt, false, ""},
        MoveCase{"reserved_below_grid", "Module3", "U", {90, 99}, std::nullopt, false, ""},
        MoveCase{"while_new_waits", "Module3", "N U", {90, 20}, std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A random walk over the events: a module panel and a path panel never coexist, and hovering
// never closes or replaces a panel opened by a click.
TEST(EditorReducerWalk, PanelsStayConsistent)
{
    // Never updated during the walk: a dialplan returned by an event is dropped, so each step
    // works on the same four modules and only the states accumulate.
    const Dialplan d = fixture();
    // The fixed seed gives the same sequence on each run, so the step number in a failure message
    // can be reached again. Adding a draw or changing the number of kinds changes the whole
    // sequence.
    std::mt19937 random(7);
    DialplanEditorStates states;
    bool dragging = false;
    for (int step = 0; step < 5000; ++step) {
        const int kind = int(random() % 16);
        const ModulePtr module = d.modules[qsizetype(random() % d.modules.size())];
        DialplanEditorChange change;
        // Kinds 0 to 5 are the hover events, and the check at the end of the loop relies on that
        // numbering. A new hover event has to go into this range, with the later cases and the 16
        // above adjusted.
        const bool hoverEvent = kind <= 5;
        switch (kind) {
        case 0: change = R::enterModule(states, module, dragging); break;
        case 1: change = R::leaveModule(states); break;
        case 2: change = R::enterPathCell(states, pathCell(), dragging); break;
        case 3: change = R::leavePathCell(states); break;
        case 4: change = R::enterFreeCanvas(states, dragging); break;
        // "p2" is not the path that pathCell() holds, so this hover tries to move the pick away
        // from "p1".
        case 5: change = R::enterLink(states, pathLink("p2")); break;
        case 6: change = R::clickModule(states, d, module); break;
        case 7: change = R::clickPathCell(states, pathCell()); break;
        case 8: change = R::clickAddTile(states, d, DialplanAddModuleTile{60, 7, "Module1", "next"}); break;
        // The flag follows the start and end of both kinds of drag, because the enter events take
        // it as an argument and ignore the pointer while it is set.
        case 9: change = R::moduleDragStarted(states); dragging = true; break;
        case 10: change = R::moduleDragEnded(states); dragging = false; break;
        case 11: change = R::templateDragStarted(states, d, newTemplate()); dragging = true; break;
        case 12: change = R::templateDragEnded(states); dragging = false; break;
        case 13: change = R::clickTemplate(states, d, newTemplate()); break;
        case 14: change = R::cancelSelection(states); break;
        default: change = R::tapModule(states, d, module); break;
        }
        // Read before the change is applied, and possibly a hover panel or null despite its name;
        // the condition below sorts that out. The shared pointer keeps the old panel alive after
        // the list is replaced.
        const auto clickPanel = L::getState<AbstractDetailsDES>(states);
        if (change.states)
            states = *change.states;
        ASSERT_FALSE(L::getState<ModuleDetailDES>(states) && L::getState<PathDetailDES>(states))
            << "step " << step << ": " << statesText(states).toStdString();
        if (hoverEvent && clickPanel && !clickPanel->isHover) {
            const auto now = L::getState<AbstractDetailsDES>(states);
            ASSERT_TRUE(now) << "step " << step;
            // A link hover changes the pick inside the same click-opened path panel only.
            ASSERT_FALSE(now->isHover) << "step " << step;
            // Compares the dynamic types, so a clicked module panel may not become a path panel or
            // the reverse. The content is not compared.
            ASSERT_EQ(typeid(*now), typeid(*clickPanel)) << "step " << step;
        }
    }
}

} // namespace
} // namespace halix
