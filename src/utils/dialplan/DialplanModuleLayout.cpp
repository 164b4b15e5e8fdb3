/*
 * Works out how a module sits on the dialplan grid: the cells it reserves, the tiles that offer to
 * add a module after it, and the paths leaving its outputs. rulesOf turns the layout rule and the
 * current mode into one Rules value, which picks the geometry. An unset output gives a tile and a
 * stub path, while a linked one is routed to the cell above its target. The same offsets are
 * repeated in the reserved-cell, tile and path code, so they have to change together. The cells
 * passed in must already hold the placed modules, or normal searches would run through them.
 */
#include "utils/dialplan/DialplanModuleLayout.h"

#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "utils/Console.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/ModuleLayoutFields.h"

#include <array>

namespace halix {

namespace {

using Cells = QList<DialplanCell>;
using Paths = QList<DialplanPath>;

// QRgb is laid out as AARRGGBB, so the leading FF makes the colour fully opaque.
constexpr QRgb kIndicatorIconColor = 0xFFDFE6E9;
constexpr QRgb kClockFill = ModuleColors::kSmartRai;

// One output of a personal-status module: its key, its column relative to the module and the icon
// of its badge.
struct Status
{
    const char* key;
    int offset;
    ModuleIcon icon;
};
// The order matters: statusTarget reads the module's outputs by the same index, so moving a row
// here would tie a key and its icon to another output's target.
constexpr std::array<Status, 4> kStatuses{
    {{"available", PersonalStatusModule::kColumnOffsets[0], ModuleIcons::check},
     {"busy", PersonalStatusModule::kColumnOffsets[1], ModuleIcons::customer_support},
     {"ringing", PersonalStatusModule::kColumnOffsets[2], ModuleIcons::phone_ringing},
     {"unavailable", PersonalStatusModule::kColumnOffsets[3], ModuleIcons::phone_cross}}};

// These keys are written into the tiles and compared again when the stub paths and indicators are
// chosen, so both sides must use the same constants.
const QString kNext = QStringLiteral("next");
const QString kOnTrue = QStringLiteral("onTrue");
const QString kOnFalse = QStringLiteral("onFalse");
const QString kOnTimeout = QStringLiteral("onTimeout");

// Linear search in which the first module with the name wins. Null means either an unset name or a
// name absent from the list, and the path code draws nothing in both cases.
ModulePtr findTarget(const QList<ModulePtr>& modules, const std::optional<QString>& name)
{
    // Must come before the loop, which dereferences the optional.
    if (isUnset(name))
        return nullptr;
    for (const ModulePtr& m : modules) {
        if (m->name == *name)
            return m;
    }
    return nullptr;
}

// Adds a block of nine cells, the centre first. The result may repeat cells that are already in
// the list.
void appendWithNeighbours(Cells& out, DialplanCell c)
{
    out.append(c);
    out.append(DialplanMatrixUtils::getAdjacentPositions(c));
}

// Tiles keep the fraction of the module's position, so they have to be brought back to a cell
// before any path can start or end near them.
DialplanCell tileCell(const DialplanAddModuleTile& tile)
{
    return DialplanMatrixUtils::cellAt(tile.x, tile.y);
}

// A 24 px badge with a 16 px icon.
OutputIndicator iconBadge(ModuleIcon icon, QRgb fill)
{
    OutputIndicator out;
    out.icon = icon;
    out.childColor = kIndicatorIconColor;
    out.fillColor = fill;
    return out;
}

// The 40 px form shown while the user picks the module to link.
OutputIndicator enlarged(OutputIndicator out, double childSize)
{
    // Only the child size varies between callers: 32 for icons, 24 for digits.
    out.childSize = childSize;
    out.borderWidth = 0;
    out.size = 40;
    out.cornerRadius = 10;
    return out;
}

OutputIndicator largeIndicator(ModuleIcon icon, QRgb fill)
{
    return enlarged(iconBadge(icon, fill), 32);
}

OutputIndicator largeDigit(const QString& key)
{
    return enlarged(OutputIndicator::Digit(key), 24);
}

// The pointer refers to the static table, so it stays valid after the call. An unknown key gives
// null, and callers then show the phone_cross icon.
const Status* findStatus(const QString& key)
{
    for (const Status& s : kStatuses) {
        if (key == QLatin1String(s.key))
            return &s;
    }
    return nullptr;
}

// Accepts exactly one ASCII digit: "7" passes, while "12", "*", an empty key and "onTimeout" do
// not.
bool isDigitKey(const QString& key)
{
    return key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9');
}

// The spread of a voice menu: its outputs and the column offset of its time-out output.
struct Spread
{
    // Number of entries in the module's output list, linked or not.
    int choices = 0;
    // The choices plus one when there is a time-out output; this count, not choices, sets the
    // columns and the bar width.
    int outputs = 0; // b
    bool hasTimeoutOutput = false;
    int timeoutOffset = 0;
};

// Only the Rai rule with a positive time-out gains the extra output. Three choices and a time-out
// of 5 give outputs = 4; the same three choices under SmartRai give 3.
Spread spreadOf(const ModuleLayoutFields& f)
{
    Spread s;
    s.choices = static_cast<int>(f.outputs.size());
    s.hasTimeoutOutput = f.rule == LayoutRule::Rai && f.timeout > 0;
    s.outputs = s.choices + (s.hasTimeoutOutput ? 1 : 0);
    s.timeoutOffset = ModuleSpread::timeoutOffset(s.choices, s.outputs);
    return s;
}

// Routes one linked output: a normal search to the cell above the target, then, when there
// is no route, a default path (after `retryLine`, when given). A failure is written to the
// console and gives no path.
struct OutputRoute
{
    // First cell of the path, beside or below the module rather than on it.
    DialplanCell start;
    QString key;
    std::optional<OutputIndicator> indicator;
    // When unset, the second attempt starts without a line of its own on the console, as for
    // onTrue and onFalse.
    std::optional<QString> retryLine; // after the default label
    QString failureText;              // after the default label
};

// Catches exceptions here so that one output that cannot be traced does not stop the others of the
// same module.
std::optional<DialplanPath> routeOutput(const ModulePtr& module, const DialplanCells& cells, const ModulePtr& target,
                                        const OutputRoute& route, bool generateDefaultPath)
{
    try {
        const DialplanCell t = DialplanMatrixUtils::moduleCell(*target);
        // The target's own cell is blocked once modules are placed, so the path ends one row
        // higher: a target at (5, 9) gives the goal (5, 8).
        const DialplanCell goal(t.x(), t.y() - 1);
        auto path = DialplanMatrixUtils::generatePath(cells, route.start, goal, module, route.key, target,
                                                      generateDefaultPath, route.indicator);
        if (!path) {
            if (route.retryLine)
                Console::write(module->defaultLabel() + *route.retryLine);
            // The forced default path ignores blocked cells and bounds, so the link can still be
            // drawn when modules wall off the target. If this attempt is empty too, the empty
            // result is returned as it is; failureText is written for exceptions.
            path = DialplanMatrixUtils::generatePath(cells, route.start, goal, module, route.key, target, true,
                                                     route.indicator);
        }
        return path;
    } catch (const std::exception& e) {
        Console::write(module->defaultLabel() + route.failureText);
        Console::write(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Key reading has a second output only with a time-out, and a simple queue only with a limit on
// time or calls. Other rules answer true, though rulesOf asks only about these two.
bool isTwoOutputMode(const ModuleLayoutFields& f)
{
    if (f.rule == LayoutRule::ReadKeys)
        return f.timeout != 0;
    if (f.rule == LayoutRule::SimpleQueue)
        return f.maxTime != 0 || f.maxCalls != 0;
    return true;
}

// With both limits at zero an extended queue has no exit: rulesOf gives None, and so no tile, no
// reserved cells and no path.
bool hasQueueExit(const ModuleLayoutFields& f)
{
    return f.maxTime != 0 || f.maxCalls != 0;
}

// The rule set a module follows once its mode is known.
enum class Rules { None, Terminal, Classic, Conditional, SingleOutput, Status, Choices };

// Central choice of geometry. For example, a SimpleQueue with maxTime 30 and maxCalls 0 becomes
// Conditional, and with both at 0 SingleOutput. The switch has no default, so compiler warnings
// can point out a newly added LayoutRule; the final return covers values outside the enum.
Rules rulesOf(const ModuleLayoutFields& f)
{
    switch (f.rule) {
    case LayoutRule::Fallback:
        return Rules::None;
    case LayoutRule::Terminal:
        return Rules::Terminal;
    case LayoutRule::Classic:
        return Rules::Classic;
    case LayoutRule::ExtendedQueue:
        return hasQueueExit(f) ? Rules::Classic : Rules::None;
    case LayoutRule::Conditional:
        return Rules::Conditional;
    case LayoutRule::ReadKeys:
    case LayoutRule::SimpleQueue:
        return isTwoOutputMode(f) ? Rules::Conditional : Rules::SingleOutput;
    case LayoutRule::PersonalStatus:
        return Rules::Status;
    case LayoutRule::Rai:
    case LayoutRule::SmartRai:
        return Rules::Choices;
    }
    return Rules::None;
}

// The output list may be shorter than the status table; a missing entry counts as an output with
// no target instead of being read out of range.
std::optional<QString> statusTarget(const ModuleLayoutFields& f, int i)
{
    return i < f.outputs.size() ? f.outputs[i].target : std::nullopt;
}

// The choice paths of a voice menu; when one finds no route, all of them again as default
// paths.
Paths choicePaths(const ModulePtr& module, const ModuleLayoutFields& f, const DialplanCells& cells,
                  const QList<ModulePtr>& modules, bool generateDefaultPath)
{
    const DialplanCell c = DialplanMatrixUtils::moduleCell(*module);
    const Spread s = spreadOf(f);
    Paths out;
    for (int i = 0; i < s.choices; ++i) {
        const LayoutOutput& choice = f.outputs[i];
        const ModulePtr target = findTarget(modules, choice.target);
        if (!target)
            continue;
        const QString failure = QStringLiteral(" - ") + choice.key + QStringLiteral(" : Chemin par défaut non trouvé");
        try {
            const DialplanCell t = DialplanMatrixUtils::moduleCell(*target);
            // The column comes from s.outputs, which includes the time-out output, so the choices
            // start in the same columns as their tiles.
            auto path = DialplanMatrixUtils::generatePath(
                cells, {c.x() + DialplanModuleLayout::spreadOffset(i, s.outputs), c.y() + 1}, {t.x(), t.y() - 1},
                module, choice.key, target, generateDefaultPath, OutputIndicator::Digit(choice.key));
            // Unlike routeOutput, where only the failing output changes, one choice without a
            // route here changes how the whole set is drawn.
            if (!path) {
                Console::write(module->defaultLabel() + QStringLiteral(" - ") + choice.key +
                               QStringLiteral(" : chemin introuvable. Tracé du chemin par défaut"));
                return choicePaths(module, f, cells, modules, true);
            }
            out.append(std::move(*path));
        } catch (const std::exception& e) {
            // Caught inside the loop, so an exception costs this choice its path and the next
            // choices are still traced.
            Console::write(module->defaultLabel() + failure);
            Console::write(QString::fromUtf8(e.what()));
        }
    }
    return out;
}

} // namespace

// Works from the given cell, not the module's stored position, so the reserved cells can be asked
// for any place on the grid. The list may hold duplicates: for a conditional module at (5, 5) with
// onTrue unset, (4, 6) comes once beside the module and again as a neighbour of the tile cell (3,
// 7).
QList<DialplanCell> DialplanModuleLayout::getUnavailablePositions(const DialplanModule& module, DialplanCell cell)
{
    const ModuleLayoutFields f = moduleLayoutFields(module);
    const int x = cell.x();
    const int y = cell.y();
    Cells out;
    switch (rulesOf(f)) {
    case Rules::None:
        break;
    case Rules::Terminal:
        out.append({x, y + 1});
        break;
    case Rules::Classic:
        // The cell below stays reserved even when linked, because the outgoing path starts there.
        // When unset, the block around the tile is added: a module at (5, 2) reserves (5, 3) and
        // then columns 4 to 6 of rows 4 to 6.
        out.append({x, y + 1});
        if (isUnset(f.next))
            appendWithNeighbours(out, {x, y + 3});
        break;
    case Rules::Conditional:
        // Two rows on both sides of the module, where the output bar lies and the two paths begin.
        // These are held whether or not the outputs are linked.
        out.append({{x - 1, y}, {x - 1, y + 1}, {x + 1, y}, {x + 1, y + 1}});
        if (isUnset(f.onTrue))
            appendWithNeighbours(out, {x - 2, y + 2});
        if (isUnset(f.onFalse))
            appendWithNeighbours(out, {x + 2, y + 2});
        break;
    case Rules::SingleOutput:
        // Once linked, a single-output module reserves nothing here. When unset, key reading takes
        // just the two cells down to its tile at y + 3, while the queue takes the tile cell and
        // its eight neighbours.
        if (isUnset(f.onTrue)) {
            if (f.rule == LayoutRule::ReadKeys)
                out.append({{x, y + 2}, {x, y + 3}});
            else
                appendWithNeighbours(out, {x, y + 3});
        }
        break;
    case Rules::Status:
        for (int i = 0; i < int(kStatuses.size()); ++i) {
            // Row y + 2 is the row of the status tiles, so only the tile's own cell is taken for
            // each unset output.
            if (isUnset(statusTarget(f, i)))
                out.append({x + kStatuses[i].offset, y + 2});
        }
        // The status bar is always seven columns wide over two rows: at x = 5 it covers columns 2
        // to 8, 14 cells in all.
        for (int i = x - 3; i <= x + 3; ++i)
            out.append({{i, y}, {i, y + 1}});
        break;
    case Rules::Choices: {
        const Spread s = spreadOf(f);
        for (int i = 0; i < s.choices; ++i) {
            if (isUnset(f.outputs[i].target)) {
                const int column = x + spreadOffset(i, s.outputs);
                // The stub path ends in the first of these cells and the tile sits in the second.
                out.append({{column, y + 2}, {column, y + 3}});
            }
        }
        // The bar reaches outputs - 1 columns to each side: four outputs at x = 10 cover columns 7
        // to 13. With no outputs the range runs from x + 1 to x - 1, so the loop adds nothing.
        for (int i = x - (s.outputs - 1); i <= x + (s.outputs - 1); ++i)
            out.append({{i, y}, {i, y + 1}});
        if (s.hasTimeoutOutput && isUnset(f.onTimeout))
            out.append({{x + s.timeoutOffset, y + 2}, {x + s.timeoutOffset, y + 3}});
        break;
    }
    }
    return out;
}

// Gives one tile per unset output, placed relative to the exact position with its fraction kept.
// The offsets must match the cells reserved in getUnavailablePositions, and
// generateAddModuleTilesPaths derives its start cells from them.
QList<DialplanAddModuleTile> DialplanModuleLayout::getAddModuleTiles(const DialplanModule& module)
{
    const ModuleLayoutFields f = moduleLayoutFields(module);
    const double x = module.xPos;
    const double y = module.yPos;
    QList<DialplanAddModuleTile> out;
    auto tile = [&](double dx, double dy, const QString& key) { out.append({x + dx, y + dy, module.name, key}); };
    switch (rulesOf(f)) {
    case Rules::None:
    case Rules::Terminal:
        break;
    case Rules::Classic:
        if (isUnset(f.next))
            tile(0, 3, kNext);
        break;
    case Rules::Conditional:
        if (isUnset(f.onTrue))
            tile(-2, 2, kOnTrue);
        if (isUnset(f.onFalse))
            tile(2, 2, kOnFalse);
        break;
    case Rules::SingleOutput:
        if (isUnset(f.onTrue))
            tile(0, 3, kOnTrue);
        break;
    case Rules::Status:
        for (int i = 0; i < int(kStatuses.size()); ++i) {
            if (isUnset(statusTarget(f, i)))
                tile(kStatuses[i].offset, 2, QLatin1String(kStatuses[i].key));
        }
        break;
    case Rules::Choices: {
        const Spread s = spreadOf(f);
        for (int i = 0; i < s.choices; ++i) {
            if (isUnset(f.outputs[i].target))
                tile(spreadOffset(i, s.outputs), 3, f.outputs[i].key);
        }
        // A module without a time-out output has no column for this tile, so the flag is checked
        // before the target.
        if (s.hasTimeoutOutput && isUnset(f.onTimeout))
            tile(s.timeoutOffset, 3, kOnTimeout);
        break;
    }
    }
    return out;
}

// Draws the stub from the module to each tile, ending in the cell above the tile. For a
// conditional module at (5, 5) the onTrue tile is at (3, 7), so the stub runs from (4, 6) to (3,
// 6).
QList<DialplanPath> DialplanModuleLayout::generateAddModuleTilesPaths(const ModulePtr& module,
                                                                      const DialplanCells& cells)
{
    const ModuleLayoutFields f = moduleLayoutFields(*module);
    const Rules rules = rulesOf(f);
    if (rules == Rules::None || rules == Rules::Terminal)
        return {};
    const DialplanCell c = DialplanMatrixUtils::moduleCell(*module);
    Paths out;
    for (const DialplanAddModuleTile& tile : getAddModuleTiles(*module)) {
        const DialplanCell t = tileCell(tile);
        const DialplanCell above(t.x(), t.y() - 1);
        DialplanCell start;
        std::optional<OutputIndicator> indicator;
        switch (rules) {
        case Rules::Classic:
            start = {c.x(), c.y() + 1};
            break;
        case Rules::Conditional:
            if (tile.outputKey == kOnTrue) {
                // One column back toward the module from the tile and one row up, which is the
                // cell beside the module at y + 1.
                start = {t.x() + 1, t.y() - 1};
                indicator = OutputIndicator::OnTrue();
            } else {
                start = {t.x() - 1, t.y() - 1};
                indicator = OutputIndicator::OnFalse();
            }
            break;
        case Rules::SingleOutput:
            // Starts on the module's own cell, so the line runs straight down to y + 2, above the
            // tile at y + 3.
            start = c;
            break;
        case Rules::Status: {
            // Status tiles are only two rows below the module, so the stub starts and ends in the
            // same cell.
            start = above;
            const Status* s = findStatus(tile.outputKey);
            indicator = iconBadge(s ? s->icon : ModuleIcons::phone_cross, ModuleColors::kConditional);
            break;
        }
        case Rules::Choices:
            // The tile is three rows down, so this is row y + 1 in the output's own column.
            start = {t.x(), t.y() - 2};
            // Other keys of a voice menu are shown as a digit badge.
            indicator = tile.outputKey == kOnTimeout && f.rule == LayoutRule::Rai
                            ? iconBadge(ModuleIcons::circle_clock, kClockFill)
                            : OutputIndicator::Digit(tile.outputKey);
            break;
        // Not reached, as these rules returned early; the cases keep the switch complete.
        case Rules::None:
        case Rules::Terminal:
            break;
        }
        // Always a default path, because the cells around the tile are blocked by this module's
        // own reservations and a normal search would meet them. There is no next module yet, hence
        // the null.
        if (auto path = DialplanMatrixUtils::generatePath(cells, start, above, module, tile.outputKey, nullptr, true,
                                                          indicator))
            out.append(std::move(*path));
    }
    return out;
}

// Starts below and to the left in two-output mode: a module at (5, 5) starts at (4, 6).
std::optional<DialplanPath> DialplanModuleLayout::generateOnTruePath(const ModulePtr& module,
                                                                     const DialplanCells& cells,
                                                                     const QList<ModulePtr>& modules,
                                                                     bool generateDefaultPath)
{
    const ModuleLayoutFields f = moduleLayoutFields(*module);
    const ModulePtr target = findTarget(modules, f.onTrue);
    if (!target)
        return std::nullopt;
    const DialplanCell c = DialplanMatrixUtils::moduleCell(*module);
    OutputRoute route{{c.x() - 1, c.y() + 1},
                      kOnTrue,
                      OutputIndicator::OnTrue(),
                      std::nullopt,
                      QStringLiteral(" - OnTrue : Chemin par défaut non trouvé")};
    // With a single output there is nothing to tell apart, so the path leaves straight below the
    // module and carries no badge.
    if (rulesOf(f) == Rules::SingleOutput) {
        route.start = {c.x(), c.y() + 1};
        route.indicator.reset();
    }
    return routeOutput(module, cells, target, route, generateDefaultPath);
}

// Mirror of generateOnTruePath: a module at (5, 5) starts at (6, 6).
std::optional<DialplanPath> DialplanModuleLayout::generateOnFalsePath(const ModulePtr& module,
                                                                      const DialplanCells& cells,
                                                                      const QList<ModulePtr>& modules,
                                                                      bool generateDefaultPath)
{
    const ModuleLayoutFields f = moduleLayoutFields(*module);
    const ModulePtr target = findTarget(modules, f.onFalse);
    if (!target)
        return std::nullopt;
    const DialplanCell c = DialplanMatrixUtils::moduleCell(*module);
    const OutputRoute route{{c.x() + 1, c.y() + 1},
                            kOnFalse,
                            OutputIndicator::OnFalse(),
                            std::nullopt,
                            QStringLiteral(" - OnFalse : Chemin par défaut non trouvé")};
    return routeOutput(module, cells, target, route, generateDefaultPath);
}

// Traces the linked outputs only; unset ones are left to generateAddModuleTilesPaths. Paths come
// out in output order, with the time-out last. The generateDefaultPath argument has no effect on
// conditional and single-output modules.
QList<DialplanPath> DialplanModuleLayout::generatePathsToNextModule(const ModulePtr& module, const DialplanCells& cells,
                                                                    const QList<ModulePtr>& modules,
                                                                    bool generateDefaultPath)
{
    const ModuleLayoutFields f = moduleLayoutFields(*module);
    const DialplanCell c = DialplanMatrixUtils::moduleCell(*module);
    Paths out;
    switch (rulesOf(f)) {
    case Rules::None:
    case Rules::Terminal:
        break;
    case Rules::Classic:
        if (const ModulePtr target = findTarget(modules, f.next)) {
            const OutputRoute route{{c.x(), c.y() + 1},
                                    kNext,
                                    std::nullopt,
                                    QStringLiteral(" - Next : chemin introuvable. Tracé du chemin par défaut"),
                                    QStringLiteral(" - Next : Chemin par défaut non trouvé")};
            if (auto path = routeOutput(module, cells, target, route, generateDefaultPath))
                out.append(std::move(*path));
        }
        break;
    case Rules::Conditional:
    case Rules::SingleOutput:
        // Each output starts with a normal search.
        if (auto path = generateOnTruePath(module, cells, modules))
            out.append(std::move(*path));
        if (auto path = generateOnFalsePath(module, cells, modules))
            out.append(std::move(*path));
        break;
    case Rules::Status:
        for (int i = 0; i < int(kStatuses.size()); ++i) {
            const ModulePtr target = findTarget(modules, statusTarget(f, i));
            if (!target)
                continue;
            const QString key = QLatin1String(kStatuses[i].key);
            // Row y + 1 lies inside the status bar, in the column of the output's tile.
            const OutputRoute route{{c.x() + kStatuses[i].offset, c.y() + 1},
                                    key,
                                    iconBadge(kStatuses[i].icon, ModuleColors::kConditional),
                                    QStringLiteral(" - ") + key +
                                        QStringLiteral(" : chemin introuvable. Tracé du chemin par défaut"),
                                    QStringLiteral(" - ") + key + QStringLiteral(" : Chemin par défaut non trouvé")};
            if (auto path = routeOutput(module, cells, target, route, generateDefaultPath))
                out.append(std::move(*path));
        }
        break;
    case Rules::Choices:
        out = choicePaths(module, f, cells, modules, generateDefaultPath);
        // The time-out is routed apart from the choices, so a fallback among the choices does not
        // turn it into a default path, nor the reverse.
        if (f.rule == LayoutRule::Rai) {
            if (const ModulePtr target = findTarget(modules, f.onTimeout)) {
                const OutputRoute route{{c.x() + spreadOf(f).timeoutOffset, c.y() + 1},
                                        kOnTimeout,
                                        iconBadge(ModuleIcons::circle_clock, kClockFill),
                                        QStringLiteral(" - onTimeout : chemin introuvable. Tracé du chemin par défaut"),
                                        QStringLiteral(" - onTimeout : Chemin par défaut non trouvé")};
                if (auto path = routeOutput(module, cells, target, route, generateDefaultPath))
                    out.append(std::move(*path));
            }
        }
        break;
    }
    return out;
}

// No value means the rule draws no output bar, whereas 0 means a bar of no width for a module
// whose outputs need no spread.
std::optional<double> DialplanModuleLayout::getOutputBarWidth(const DialplanModule& module)
{
    const ModuleLayoutFields f = moduleLayoutFields(module);
    switch (rulesOf(f)) {
    case Rules::Conditional:
        return 2.5;
    case Rules::SingleOutput:
        return 0.0;
    case Rules::Status:
        return 6.5;
    case Rules::Choices: {
        const int b = spreadOf(f).outputs;
        // Three outputs give 2 * 3 - 1.5 = 4.5. The fixed widths above fit the same formula, 2.5
        // for two outputs and 6.5 for four. Zero is handled apart because the formula would give
        // -1.5.
        return b == 0 ? 0.0 : 2.0 * b - 1.5;
    }
    default:
        return std::nullopt;
    }
}

// Switches on the raw rule, not on rulesOf, so the mode plays no part: key reading without a
// time-out still gets an indicator for onTrue. A personal-status module gets one for any key, and
// other rules return none for keys they do not know.
std::optional<OutputIndicator> DialplanModuleLayout::getAdditionalOutputIndicator(const DialplanModule& module,
                                                                                  const QString& outputKey)
{
    const ModuleLayoutFields f = moduleLayoutFields(module);
    switch (f.rule) {
    case LayoutRule::Conditional:
    case LayoutRule::ReadKeys:
    case LayoutRule::SimpleQueue:
        if (outputKey == kOnTrue)
            return OutputIndicator::OnTrue(40, 2, 0);
        if (outputKey == kOnFalse)
            return OutputIndicator::OnFalse(40, 2, 0);
        return std::nullopt;
    case LayoutRule::PersonalStatus: {
        const Status* s = findStatus(outputKey);
        return largeIndicator(s ? s->icon : ModuleIcons::phone_cross, ModuleColors::kConditional);
    }
    case LayoutRule::Rai:
        if (outputKey == kOnTimeout)
            return largeIndicator(ModuleIcons::circle_clock, kClockFill);
        // Keys other than the time-out are treated as in SmartRai.
        [[fallthrough]];
    case LayoutRule::SmartRai:
        if (isDigitKey(outputKey))
            return largeDigit(outputKey);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Hands everything to the module, which does the linking itself and must not be null.
ModulePtr DialplanModuleLayout::setNextWithCoordinates(const ModulePtr& module, DialplanSelectionRef& ref,
                                                       const QString& outputKey, const ModulePtr& newModule)
{
    return module->setNextWithCoordinates(ref, outputKey, newModule);
}

} // namespace halix
