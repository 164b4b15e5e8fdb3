#pragma once

// The events of the dialplan editor as pure functions: (states, dialplan, event) to the new
// states, the changed dialplan (written once by the caller) and the notifications to show.
// An action that fails changes nothing.

#include "models/dialplan/Dialplan.h"
#include "utils/dialplan/OutputIndicator.h"
#include "utils/dialplan/editor/DialplanEditorPlacement.h"
#include "utils/dialplan/editor/DialplanEditorState.h"

#include <optional>

namespace halix {

struct DialplanEditorNotice
{
    enum class Kind { Success, Warning, CreateError, DeleteError };
    Kind kind = Kind::Success;
    QString key; // translation key; empty for the error kinds, which have their own texts

    friend bool operator==(const DialplanEditorNotice&, const DialplanEditorNotice&) = default;
};

struct DialplanEditorChange
{
    // None when the states stay as they are.
    std::optional<DialplanEditorStates> states;
    // None when the dialplan stays as it is.
    std::optional<Dialplan> dialplan;
    QList<DialplanEditorNotice> notices;
};

// One grid cell of paths, as the canvas knows it.
struct DialplanPathCell
{
    int x = 0;
    int y = 0;
    QList<DialplanPath> paths;
    QList<DialplanLink> links;
};

class DialplanEditorReducer
{
public:
    using States = DialplanEditorStates;
    using MaybeDialplan = std::optional<Dialplan>;
    using Change = DialplanEditorChange;

    // The page a module's form opens at.
    static int initialPageIndex(const DialplanModule& module);

    // Module tiles.
    static Change clickModule(const States& states, const MaybeDialplan& dialplan, const ModulePtr& module);
    // The details entry of the context menu (and every "open this module" button).
    static Change tapModule(const States& states, const MaybeDialplan& dialplan, const ModulePtr& module);
    static Change enterModule(const States& states, const ModulePtr& module, bool dragging);
    static Change leaveModule(const States& states);

    // Cells of paths and the free canvas.
    static Change enterPathCell(const States& states, const DialplanPathCell& cell, bool dragging);
    static Change leavePathCell(const States& states);
    static Change clickPathCell(const States& states, const DialplanPathCell& cell);
    static Change enterFreeCanvas(const States& states, bool dragging);

    // Links of the enlarged cell.
    static Change clickLink(const States& states, const DialplanLink& link);
    static Change enterLink(const States& states, const DialplanLink& link);
    static Change leaveLink(const States& states);

    // Add-module tiles. A module placed on a tile, linked to its output, is refused with a
    // warning where it may not stand, as on the free canvas.
    static Change clickAddTile(const States& states, const MaybeDialplan& dialplan, const DialplanAddModuleTile& tile);
    static Change dropOnAddTile(const States& states, const MaybeDialplan& dialplan, const DialplanAddModuleTile& tile,
                                const ModulePtr& dropped);
    static Change dragOverAddTile(const States& states, const MaybeDialplan& dialplan,
                                  const DialplanAddModuleTile& tile, const ModulePtr& dragged);

    // Moves and drops on the canvas. `lastCell` is the last accepted cell of the drag; a move
    // accepted sets `acceptedCell`.
    struct Move
    {
        Change change;
        std::optional<DialplanCell> acceptedCell;
    };
    static Move moveModule(const States& states, const MaybeDialplan& dialplan, const ModulePtr& dragged,
                           DialplanCell cell, std::optional<DialplanCell> lastCell);
    static Change dropNewModule(const States& states, const MaybeDialplan& dialplan, DialplanCell cell);

    // Drags.
    static Change moduleDragStarted(const States& states);
    static Change moduleDragEnded(const States& states);
    static Change templateDragStarted(const States& states, const MaybeDialplan& dialplan, const ModulePtr& templ);
    static Change templateDragEnded(const States& states);
    static Change clickTemplate(const States& states, const MaybeDialplan& dialplan, const ModulePtr& templ);

    // Panels and overlays.
    static Change cancelSelection(const States& states);
    static Change startLink(const States& states, const QString& moduleName, const QString& outputKey);
    static Change deleteModule(const States& states, const MaybeDialplan& dialplan, const QString& name);
    static Change deleteLink(const States& states, const MaybeDialplan& dialplan, const QString& source,
                             const QString& target);
    static Change turnPage(const States& states, int pageIndex);
    static Change openModuleFromPanel(const States& states, const ModulePtr& module);
    static Change closeModulePanel(const States& states);
    static Change closePathPanel(const States& states);
    static Change toggleFavourite(const States& states, const MaybeDialplan& dialplan, const QString& name);
    static Change reset(const States& states);
};

} // namespace halix
