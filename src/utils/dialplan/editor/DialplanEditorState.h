#pragma once

// The interaction states of the dialplan editor. States are immutable values shared by
// pointer; two states are the same only when they are the same object.

#include "models/dialplan/DialplanModule.h"
#include "utils/dialplan/DialplanLink.h"
#include "utils/dialplan/DialplanPath.h"

#include <QList>

#include <memory>
#include <optional>

namespace halix {

struct DialplanEditorState
{
    virtual ~DialplanEditorState() = default;
};

using DialplanEditorStatePtr = std::shared_ptr<const DialplanEditorState>;
using DialplanEditorStates = QList<DialplanEditorStatePtr>;

// A details panel is open; `isHover` when hovering opened it.
struct AbstractDetailsDES : DialplanEditorState
{
    explicit AbstractDetailsDES(bool isHover) : isHover(isHover) {}
    const bool isHover;
};

// The details panel shows a module at a page of its form.
struct ModuleDetailDES final : AbstractDetailsDES
{
    ModuleDetailDES(bool isHover, ModulePtr module, int pageIndex)
        : AbstractDetailsDES(isHover), module(std::move(module)), pageIndex(pageIndex)
    {}
    const ModulePtr module;
    const int pageIndex;

    std::shared_ptr<const ModuleDetailDES> copyWith(std::optional<ModulePtr> newModule,
                                                    std::optional<int> newPageIndex) const
    {
        return std::make_shared<const ModuleDetailDES>(isHover, newModule.value_or(module),
                                                       newPageIndex.value_or(pageIndex));
    }
};

// The details panel shows one grid cell of paths; `link` is the link picked in it.
struct PathDetailDES final : AbstractDetailsDES
{
    PathDetailDES(bool isHover, QList<DialplanPath> paths, QList<DialplanLink> links, std::optional<DialplanLink> link,
                  bool isPathHover, int x, int y)
        : AbstractDetailsDES(isHover),
          paths(std::move(paths)),
          links(std::move(links)),
          link(std::move(link)),
          isPathHover(isPathHover),
          x(x),
          y(y)
    {}
    const QList<DialplanPath> paths;
    const QList<DialplanLink> links;
    const std::optional<DialplanLink> link;
    const bool isPathHover;
    const int x;
    const int y;

    // `newLink` omitted keeps the link; given as none it clears it.
    std::shared_ptr<const PathDetailDES> copyWith(bool newIsPathHover,
                                                  std::optional<std::optional<DialplanLink>> newLink = {}) const
    {
        return std::make_shared<const PathDetailDES>(isHover, paths, links, newLink ? *newLink : link, newIsPathHover,
                                                     x, y);
    }
};

// A selection is pending.
struct AbstractSelectDES : DialplanEditorState
{
};

// An output waits for the module it shall lead to.
struct SelectBoundModuleDES final : AbstractSelectDES
{
    SelectBoundModuleDES(QString moduleName, QString outputKey)
        : moduleName(std::move(moduleName)), outputKey(std::move(outputKey))
    {}
    const QString moduleName;
    const QString outputKey;
};

// A new module (already carrying its unique name) waits to be placed.
struct SelectNewModuleDES final : AbstractSelectDES
{
    explicit SelectNewModuleDES(ModulePtr module) : module(std::move(module)) {}
    const ModulePtr module;
};

// A module is being dragged: the cells where it may not go are drawn.
struct ShowUnavailableTilesDES final : DialplanEditorState
{
};

} // namespace halix
