/*
 * Turns each editor event into a Change: the new state list, the edited dialplan and the notices,
 * each left empty when there is nothing to report. Nothing is kept between calls, so the caller
 * has to store the returned values and pass them in with the next event. Edits are made through a
 * scratch DialplanValueRef, and its dialplan is put in the Change only after the checks have
 * passed. Two pending selections steer the flow: SelectBoundModuleDES makes the next module chosen
 * the target of an output, and SelectNewModuleDES holds a new module until it gets a cell. Panels
 * carry a hover flag, and a panel opened by a click is not replaced or closed by hovering.
 */
#include "utils/dialplan/editor/DialplanEditorReducer.h"

#include "models/dialplan/DialplanLayoutError.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"

namespace halix {

namespace {

using L = DialplanEditorStateList;
using States = DialplanEditorStates;
using Change = DialplanEditorChange;
using Notice = DialplanEditorNotice;

// The creation key is shared by the four actions that place a new module: clickAddTile,
// dropOnAddTile, dropNewModule and clickTemplate.
const QString kCreateModuleSuccess = QStringLiteral("dialplans.editor.create_module_success");
const QString kDeleteModuleSuccess = QStringLiteral("dialplans.editor.delete_module_success");
const QString kDeleteLinkSuccess = QStringLiteral("dialplans.editor.delete_link_success");
const QString kInvalidPlacement = QStringLiteral("dialplans.editor.invalid_placement");

// The states are set even when the list equals the old one, because removeState gives a new list
// in any case. Callers that want no update at all must return nothing() instead.
Change statesOnly(States states)
{
    Change c;
    c.states = std::move(states);
    return c;
}

// Leaves `states` unset, which keeps the current list. That differs from statesOnly({}), which
// sets an empty list and so clears the editor, as reset does.
Change nothing()
{
    return {};
}

// Carries neither states nor a dialplan, so a refused placement leaves a pending selection in
// force and the user can try another cell, unless the caller fills in `states` afterwards.
Change warning(const QString& key)
{
    Change c;
    c.notices.append({Notice::Kind::Warning, key});
    return c;
}

Change createError()
{
    Change c;
    c.notices.append({Notice::Kind::CreateError, {}});
    return c;
}

// Replaces an open module panel but leaves a path panel in the list. Callers that may have one
// open remove it first, since getState<AbstractDetailsDES> looks only at the first details state
// it meets.
States openModulePanel(const States& states, const ModulePtr& module, bool hover)
{
    return L::addState<ModuleDetailDES>(states, std::make_shared<const ModuleDetailDES>(
                                                    hover, module, DialplanEditorReducer::initialPageIndex(*module)));
}

States openPathPanel(const States& states, const DialplanPathCell& cell, bool hover)
{
    // A link is picked at once only when there is no choice: one link gives that link, none or two
    // give no pick. It is stored with isPathHover false, as if clicked, so enterLink and leaveLink
    // do not change it.
    std::optional<DialplanLink> only;
    if (cell.links.size() == 1)
        only = cell.links.front();
    return L::addState<PathDetailDES>(
        states, std::make_shared<const PathDetailDES>(hover, cell.paths, cell.links, only, false, cell.x, cell.y));
}

// True only for a panel opened by a click. The enter handlers use it so that moving the pointer
// across the canvas does not replace what the user chose to keep open.
bool clickPanelOpen(const States& states)
{
    const auto details = L::getState<AbstractDetailsDES>(states);
    return details && !details->isHover;
}

// Same fields and same modules, module by module (a module written back unchanged is a new
// object with the same content).
bool sameContent(const Dialplan& a, const Dialplan& b)
{
    // The cheap fields and the module count come first; the count check also keeps the index loop
    // below within both lists.
    if (a.name != b.name || a.label != b.label || a.allowedUsers != b.allowedUsers ||
        a.modules.size() != b.modules.size())
        return false;
    // Identical pointers skip the JSON comparison, so only modules that were written back are
    // serialised. Modules are compared by position, so the same modules in another order count as
    // a change.
    for (qsizetype i = 0; i < a.modules.size(); ++i) {
        if (a.modules[i] != b.modules[i] && a.modules[i]->toJson() != b.modules[i]->toJson())
            return false;
    }
    return true;
}

// The dialplan after linking `source`'s output `key` to `target`, or none when nothing changed.
std::optional<Dialplan> linked(const Dialplan& dialplan, const QString& source, const QString& key,
                               const QString& target)
{
    // The count of writes settles the simple case without comparing. A write may still put back
    // equal content, and the second test catches that, so the caller is not handed an unchanged
    // dialplan to store.
    DialplanValueRef scratch(dialplan);
    DialplanModuleUtils::setNextModule(scratch, source, key, target);
    if (scratch.writes() == 0 || sameContent(*scratch.dialplan(), dialplan))
        return std::nullopt;
    return scratch.dialplan();
}

// `placed` may not stand where the dialplan `after` (which holds it, linked) has it.
bool isRefused(const std::optional<Dialplan>& after, const DialplanModule& placed)
{
    // The missing dialplan is tested first because the check dereferences it. The module is
    // checked at its own cell against a list that already holds it, so this is called after the
    // module has been added or moved in the scratch.
    return !after || DialplanEditorPlacement::check(after->modules, placed, DialplanMatrixUtils::moduleCell(placed)) !=
                         PlacementRefusal::None;
}

} // namespace

int DialplanEditorReducer::initialPageIndex(const DialplanModule& module)
{
    // The first page is a property of the type; the site lists do not change it.
    return module.getConfig(ModuleFormContext{}).initialPage;
}

// While an output waits for its target, a click completes the link instead of opening a panel.
// Otherwise it drops both open panels and pending selections, so a new module waiting to be placed
// is given up.
Change DialplanEditorReducer::clickModule(const States& states, const MaybeDialplan& dialplan, const ModulePtr& module)
{
    if (L::getState<SelectBoundModuleDES>(states))
        return tapModule(states, dialplan, module);
    const States cleared = L::removeState<AbstractSelectDES>(L::removeState<AbstractDetailsDES>(states));
    return statesOnly(openModulePanel(cleared, module, false));
}

// Without a waiting output this opens a click panel and, unlike clickModule, keeps a pending new
// module. With one, it links the output to `module` and ends the selection, even when the link
// already existed and no dialplan is returned.
Change DialplanEditorReducer::tapModule(const States& states, const MaybeDialplan& dialplan, const ModulePtr& module)
{
    const auto bound = L::getState<SelectBoundModuleDES>(states);
    if (!bound)
        return statesOnly(openModulePanel(L::removeState<AbstractDetailsDES>(states), module, false));
    Change c = statesOnly(L::removeState<PathDetailDES>(L::removeState<SelectBoundModuleDES>(states)));
    if (dialplan)
        c.dialplan = linked(*dialplan, bound->moduleName, bound->outputKey, module->name);
    return c;
}

// Only a pending new module blocks the hover panel. A waiting output does not, so modules can
// still be looked at while the user picks the target.
Change DialplanEditorReducer::enterModule(const States& states, const ModulePtr& module, bool dragging)
{
    if (dragging || L::getState<SelectNewModuleDES>(states) || clickPanelOpen(states))
        return nothing();
    return statesOnly(openModulePanel(L::removeState<AbstractDetailsDES>(states), module, true));
}

Change DialplanEditorReducer::leaveModule(const States& states)
{
    // A panel opened by a click stays when the pointer leaves; only one opened by hovering is
    // closed.
    const auto detail = L::getState<ModuleDetailDES>(states);
    if (!detail || !detail->isHover)
        return nothing();
    return statesOnly(L::removeState<ModuleDetailDES>(states));
}

// Stricter than enterModule: either kind of pending selection keeps the hover panel closed, as
// does a drag or a click panel.
Change DialplanEditorReducer::enterPathCell(const States& states, const DialplanPathCell& cell, bool dragging)
{
    if (dragging || L::getState<AbstractSelectDES>(states) || clickPanelOpen(states))
        return nothing();
    return statesOnly(openPathPanel(L::removeState<AbstractDetailsDES>(states), cell, true));
}

Change DialplanEditorReducer::leavePathCell(const States& states)
{
    const auto detail = L::getState<PathDetailDES>(states);
    if (!detail || !detail->isHover)
        return nothing();
    return statesOnly(L::removeState<PathDetailDES>(states));
}

Change DialplanEditorReducer::clickPathCell(const States& states, const DialplanPathCell& cell)
{
    const States cleared = L::removeState<AbstractSelectDES>(L::removeState<AbstractDetailsDES>(states));
    return statesOnly(openPathPanel(cleared, cell, false));
}

// Closes a hover panel of either kind, module or path, while leaveModule and leavePathCell each
// close only their own.
Change DialplanEditorReducer::enterFreeCanvas(const States& states, bool dragging)
{
    const auto details = L::getState<AbstractDetailsDES>(states);
    if (dragging || !details || !details->isHover)
        return nothing();
    return statesOnly(L::removeState<AbstractDetailsDES>(states));
}

// Picks the link with isPathHover false, which fixes it: enterLink then ignores other links and
// leaveLink does not clear it. The panel's own isHover flag is carried over by copyWith.
Change DialplanEditorReducer::clickLink(const States& states, const DialplanLink& link)
{
    const auto path = L::getState<PathDetailDES>(states);
    if (!path)
        return nothing();
    return statesOnly(L::addState<PathDetailDES>(states, path->copyWith(false, std::optional<DialplanLink>(link))));
}

Change DialplanEditorReducer::enterLink(const States& states, const DialplanLink& link)
{
    const auto path = L::getState<PathDetailDES>(states);
    if (!path)
        return nothing();
    // A pick made by hovering may move to another link, a clicked one may not. With link A picked
    // by hover, entering B gives true and B is picked; with A clicked, isPathHover is false and
    // the next test returns. Entering A again also changes nothing, because the path keys match.
    const bool pickedByHoverElsewhere = path->link && path->isPathHover && path->link->pathKey != link.pathKey;
    if (path->link && !pickedByHoverElsewhere)
        return nothing();
    return statesOnly(L::addState<PathDetailDES>(states, path->copyWith(true, std::optional<DialplanLink>(link))));
}

Change DialplanEditorReducer::leaveLink(const States& states)
{
    const auto path = L::getState<PathDetailDES>(states);
    if (!path || !path->link || !path->isPathHover)
        return nothing();
    // The inner empty optional is deliberate: copyWith reads it as a given value of none and
    // clears the link. A bare std::nullopt would count as omitted and keep the link.
    return statesOnly(
        L::addState<PathDetailDES>(states, path->copyWith(false, std::optional<DialplanLink>(std::nullopt))));
}

Change DialplanEditorReducer::clickAddTile(const States& states, const MaybeDialplan& dialplan,
                                           const DialplanAddModuleTile& tile)
{
    // The tile has two uses. With no new module pending, the click makes the tile's output wait
    // for a target, which needs no dialplan; with one pending, the module is placed on the tile
    // and linked to that output.
    const auto pending = L::getState<SelectNewModuleDES>(states);
    const States cleared = L::removeState<AbstractSelectDES>(states);
    if (!pending)
        return statesOnly(L::addState<SelectBoundModuleDES>(
            cleared, std::make_shared<const SelectBoundModuleDES>(tile.moduleName, tile.outputKey)));
    if (!dialplan)
        return createError();
    const DialplanCell cell = DialplanMatrixUtils::cellAt(tile.x, tile.y);
    const ModulePtr placed = pending->module->withPosition(cell.x(), cell.y());
    DialplanValueRef scratch(*dialplan);
    if (!scratch.addModule(placed))
        return createError();
    // The link is made before the placement check, so the check sees the dialplan as it would be
    // stored. Both failure returns leave the states unset, so the module stays pending for another
    // try.
    DialplanModuleUtils::setNextModule(scratch, tile.moduleName, tile.outputKey, placed->name);
    if (isRefused(scratch.dialplan(), *placed))
        return warning(kInvalidPlacement);
    Change c = statesOnly(openModulePanel(cleared, placed, false));
    c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kCreateModuleSuccess});
    return c;
}

Change DialplanEditorReducer::dropOnAddTile(const States& states, const MaybeDialplan& dialplan,
                                            const DialplanAddModuleTile& tile, const ModulePtr& dropped)
{
    // The pending state serves only as the sign that a new module is being dragged; the module
    // placed is `dropped`. Existing modules dragged over a tile go through dragOverAddTile, which
    // does nothing while that state is set.
    if (!L::getState<SelectNewModuleDES>(states) || !dropped)
        return nothing();
    const States cleared = L::removeState<SelectNewModuleDES>(states);
    const DialplanCell cell = DialplanMatrixUtils::cellAt(tile.x, tile.y);
    const ModulePtr placed = dropped->withPosition(cell.x(), cell.y());
    DialplanValueRef scratch(dialplan);
    if (!scratch.addModule(placed)) {
        // A drop ends the placement even when it fails, so the cleared states go out with the
        // error. clickAddTile keeps the module pending in the same case.
        Change c = createError();
        c.states = cleared;
        return c;
    }
    DialplanModuleUtils::setNextModule(scratch, tile.moduleName, tile.outputKey, placed->name);
    if (isRefused(scratch.dialplan(), *placed)) {
        Change c = warning(kInvalidPlacement);
        c.states = cleared;
        return c;
    }
    Change c = statesOnly(L::removeState<SelectNewModuleDES>(openModulePanel(states, placed, false)));
    c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kCreateModuleSuccess});
    return c;
}

Change DialplanEditorReducer::dragOverAddTile(const States& states, const MaybeDialplan& dialplan,
                                              const DialplanAddModuleTile& tile, const ModulePtr& dragged)
{
    // A module dragged over a tile of its own output is ignored, since it would be linked to
    // itself.
    if (L::getState<SelectNewModuleDES>(states) || !dialplan || !dragged || dragged->name == tile.moduleName)
        return nothing();
    const DialplanCell cell = DialplanMatrixUtils::cellAt(tile.x, tile.y);
    DialplanValueRef scratch(*dialplan);
    // The module is looked up again by name, so the move starts from the content in the current
    // dialplan and not from the copy held by the drag.
    const ModulePtr current = DialplanModuleUtils::findExistingModule(scratch, dragged->name);
    if (!current)
        return nothing();
    // The moved copy is made even when the cell is unchanged, because the placement check below
    // needs it in both cases.
    const ModulePtr moved = current->withPosition(cell.x(), cell.y());
    if (DialplanMatrixUtils::moduleCell(*current) != cell)
        scratch.updateModule(moved);
    DialplanModuleUtils::setNextModule(scratch, tile.moduleName, tile.outputKey, current->name);
    if (isRefused(scratch.dialplan(), *moved))
        return warning(kInvalidPlacement);
    Change c;
    // Drag events can repeat over the same tile. When moving and linking give the content already
    // there, no dialplan is returned and the caller has nothing to write.
    if (!sameContent(*scratch.dialplan(), *dialplan))
        c.dialplan = scratch.dialplan();
    return c;
}

DialplanEditorReducer::Move DialplanEditorReducer::moveModule(const States& states, const MaybeDialplan& dialplan,
                                                              const ModulePtr& dragged, DialplanCell cell,
                                                              std::optional<DialplanCell> lastCell)
{
    Move m;
    // An empty `lastCell` never equals `cell`, so the first event of a drag gets through; later
    // events in the cell last accepted stop here.
    if (L::getState<SelectNewModuleDES>(states) || !dialplan || !dragged || lastCell == cell)
        return m;
    DialplanValueRef scratch(*dialplan);
    const ModulePtr current = DialplanModuleUtils::findExistingModule(scratch, dragged->name);
    // The check runs on the dialplan before the move, with the wanted cell passed separately. A
    // refusal returns an empty Move without a notice, so dragging across occupied cells does not
    // raise a warning at each step.
    if (!current || DialplanEditorPlacement::check(dialplan->modules, *current, cell) != PlacementRefusal::None)
        return m;
    // Accepted even if the module already stands there. With the module in cell (1,1), no last
    // cell and a drag event for (1,1), acceptedCell becomes (1,1) and the dialplan stays unset.
    m.acceptedCell = cell;
    if (DialplanMatrixUtils::moduleCell(*current) == cell)
        return m;
    scratch.updateModule(current->withPosition(cell.x(), cell.y()));
    m.change.dialplan = scratch.dialplan();
    return m;
}

Change DialplanEditorReducer::dropNewModule(const States& states, const MaybeDialplan& dialplan, DialplanCell cell)
{
    const auto pending = L::getState<SelectNewModuleDES>(states);
    if (!pending)
        return nothing();
    if (!dialplan)
        return createError();
    DialplanValueRef scratch(*dialplan);
    // The name is chosen again from the current dialplan, replacing the one given when the module
    // became pending.
    const ModulePtr placed =
        pending->module->withName(DialplanModuleUtils::findNewModuleName(scratch))->withPosition(cell.x(), cell.y());
    // No link is made on the free canvas, so the check can come before the module is added,
    // against the existing modules alone.
    if (DialplanEditorPlacement::check(dialplan->modules, *placed, cell) != PlacementRefusal::None)
        return warning(kInvalidPlacement);
    if (!scratch.addModule(placed))
        return createError();
    // The drop finishes the drag as well, so the marking of unavailable cells is removed along
    // with the pending module.
    States next = openModulePanel(L::removeState<SelectNewModuleDES>(states), placed, false);
    Change c = statesOnly(L::removeState<ShowUnavailableTilesDES>(next));
    c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kCreateModuleSuccess});
    return c;
}

Change DialplanEditorReducer::moduleDragStarted(const States& states)
{
    return statesOnly(L::addState<ShowUnavailableTilesDES>(L::removeState<PathDetailDES>(states),
                                                           std::make_shared<const ShowUnavailableTilesDES>()));
}

Change DialplanEditorReducer::moduleDragEnded(const States& states)
{
    return statesOnly(L::removeState<ShowUnavailableTilesDES>(states));
}

// Makes a named copy of the template pending, so that dropNewModule or dropOnAddTile will accept
// the drop, and marks the unavailable cells. An earlier pending module is replaced, because
// addState keeps one state of that type.
Change DialplanEditorReducer::templateDragStarted(const States& states, const MaybeDialplan& dialplan,
                                                  const ModulePtr& templ)
{
    const DialplanValueRef scratch(dialplan);
    const ModulePtr named = templ->withName(DialplanModuleUtils::findNewModuleName(scratch));
    States next = L::addState<SelectNewModuleDES>(states, std::make_shared<const SelectNewModuleDES>(named));
    next = L::removeState<PathDetailDES>(next);
    return statesOnly(L::addState<ShowUnavailableTilesDES>(next, std::make_shared<const ShowUnavailableTilesDES>()));
}

Change DialplanEditorReducer::templateDragEnded(const States& states)
{
    return statesOnly(L::removeState<ShowUnavailableTilesDES>(L::removeState<SelectNewModuleDES>(states)));
}

// With no output waiting, the named copy becomes pending and is placed by a later click. With one
// waiting, the module is linked, positioned and added in this one step.
Change DialplanEditorReducer::clickTemplate(const States& states, const MaybeDialplan& dialplan, const ModulePtr& templ)
{
    DialplanValueRef scratch(dialplan);
    const ModulePtr named = templ->withName(DialplanModuleUtils::findNewModuleName(scratch));
    const auto bound = L::getState<SelectBoundModuleDES>(states);
    if (!bound) {
        return statesOnly(L::addState<SelectNewModuleDES>(L::removeState<AbstractDetailsDES>(states),
                                                          std::make_shared<const SelectNewModuleDES>(named)));
    }
    const ModulePtr source = DialplanModuleUtils::findExistingModule(scratch, bound->moduleName);
    if (!source)
        return createError();
    ModulePtr placed;
    try {
        // Here linking comes before adding, the reverse of clickAddTile, because the call returns
        // the module with the position it is to be added at. A layout error becomes a create
        // error, and the output goes on waiting.
        placed = source->setNextWithCoordinates(scratch, bound->outputKey, named);
    } catch (const DialplanLayoutError&) {
        return createError();
    }
    if (!scratch.addModule(placed))
        return createError();
    if (isRefused(scratch.dialplan(), *placed))
        return warning(kInvalidPlacement);
    States next = L::removeState<AbstractDetailsDES>(L::removeState<SelectBoundModuleDES>(states));
    Change c = statesOnly(openModulePanel(next, placed, false));
    c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kCreateModuleSuccess});
    return c;
}

Change DialplanEditorReducer::cancelSelection(const States& states)
{
    return statesOnly(L::removeState<AbstractSelectDES>(states));
}

// A second call replaces the first, so only the latest output waits for a target.
Change DialplanEditorReducer::startLink(const States& states, const QString& moduleName, const QString& outputKey)
{
    return statesOnly(
        L::addState<SelectBoundModuleDES>(states, std::make_shared<const SelectBoundModuleDES>(moduleName, outputKey)));
}

Change DialplanEditorReducer::deleteModule(const States& states, const MaybeDialplan& dialplan, const QString& name)
{
    DialplanValueRef scratch(dialplan);
    if (!dialplan || !DialplanModuleUtils::findExistingModule(scratch, name)) {
        Change c;
        c.notices.append({Notice::Kind::DeleteError, {}});
        return c;
    }
    scratch.removeModule(name);
    Change c = statesOnly(L::removeState<ModuleDetailDES>(states));
    c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kDeleteModuleSuccess});
    return c;
}

Change DialplanEditorReducer::deleteLink(const States& states, const MaybeDialplan& dialplan, const QString& source,
                                         const QString& target)
{
    DialplanValueRef scratch(dialplan);
    const ModulePtr module = DialplanModuleUtils::findExistingModule(scratch, source);
    if (!module) {
        Change c;
        c.notices.append({Notice::Kind::DeleteError, {}});
        return c;
    }
    // The result is read back from the scratch, since `module` is the object as it was before the
    // link was removed. The path panel is closed because its stored links would still show the
    // deleted one.
    module->removeNext(scratch, target);
    Change c = statesOnly(L::removeState<PathDetailDES>(states));
    if (!sameContent(*scratch.dialplan(), *dialplan))
        c.dialplan = scratch.dialplan();
    c.notices.append({Notice::Kind::Success, kDeleteLinkSuccess});
    return c;
}

Change DialplanEditorReducer::turnPage(const States& states, int pageIndex)
{
    const auto detail = L::getState<ModuleDetailDES>(states);
    if (!detail)
        return nothing();
    // The omitted module keeps the shown one, and copyWith carries the hover flag over, so turning
    // a page does not turn a hover panel into a click panel. The index is stored as given.
    return statesOnly(L::addState<ModuleDetailDES>(states, detail->copyWith(std::nullopt, pageIndex)));
}

Change DialplanEditorReducer::openModuleFromPanel(const States& states, const ModulePtr& module)
{
    return statesOnly(openModulePanel(L::removeState<PathDetailDES>(states), module, false));
}

Change DialplanEditorReducer::closeModulePanel(const States& states)
{
    return statesOnly(L::removeState<ModuleDetailDES>(states));
}

Change DialplanEditorReducer::closePathPanel(const States& states)
{
    return statesOnly(L::removeState<PathDetailDES>(states));
}

Change DialplanEditorReducer::toggleFavourite(const States&, const MaybeDialplan& dialplan, const QString& name)
{
    DialplanValueRef scratch(dialplan);
    const ModulePtr module = DialplanModuleUtils::findExistingModule(scratch, name);
    if (!module)
        return nothing();
    // Modules are shared as const objects, so the flag is flipped on a clone, which then replaces
    // the original in the scratch. The states are left unset and open panels stay.
    auto copy = module->clone();
    copy->shared = !copy->shared;
    scratch.updateModule(std::move(copy));
    Change c;
    c.dialplan = scratch.dialplan();
    return c;
}

Change DialplanEditorReducer::reset(const States&)
{
    return statesOnly({});
}

} // namespace halix
