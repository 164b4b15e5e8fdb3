/*
 * Lays out a dialplan afresh from its links: the start module gets a fixed cell, each module
 * reached places its targets below itself, and modules that are not reached are dropped. Links are
 * names, so they are first resolved to list indexes in a LinkGraph, which both the width
 * measurement and the placement walk. Two-way modules need the width of what hangs below them
 * before their targets can be placed; the other kinds use offsets that depend on their own outputs
 * at most. Both walks use an explicit stack, so a long chain of modules does not deepen the call
 * stack.
 */
#include "utils/dialplan/DialplanUtils.h"

#include "utils/dialplan/ModuleLayoutFields.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace halix {

namespace {

// Widths double at each condition whose outputs meet again below it, so deep graphs give
// widths beyond any integer. Widths and places stop at this bound, far outside the grid.
constexpr std::int64_t kLayoutLimit = 1'000'000;

int saturatedWidth(std::int64_t width)
{
    return static_cast<int>(std::min(width, kLayoutLimit));
}

// The index of the first module with that name, or -1.
struct NameIndex
{
    QHash<QString, int> first;

    explicit NameIndex(const QList<ModulePtr>& modules)
    {
        first.reserve(modules.size());
        // The first module with a name wins, so a link to a repeated name leads to the earliest
        // one in the list.
        for (int i = 0; i < modules.size(); ++i)
            if (!first.contains(modules[i]->name))
                first.insert(modules[i]->name, i);
    }

    int find(const std::optional<QString>& name) const
    {
        // An unset link and a name that no module has both give -1, and the walks skip them alike.
        if (isUnset(name))
            return -1;
        return first.value(*name, -1);
    }
};

// Voice menus: b outputs (choices, and the time-out output when the time-out is above 0).
int menuOutputs(const ModuleLayoutFields& f)
{
    return int(f.outputs.size()) + (f.rule == LayoutRule::Rai && f.timeout > 0 ? 1 : 0);
}

int evenBonus(int b)
{
    // Outputs stand two columns apart, so an even number needs a shift of one column to be
    // centred. Four outputs without it would stand at -4, -2, 0 and 2; with it they stand at -3,
    // -1, 1 and 3.
    return b % 2 == 0 ? 1 : 0;
}

// The outputs the layout follows, in order.
QList<std::optional<QString>> followedOutputs(const ModuleLayoutFields& f)
{
    // The position in this list matters to recursiveTreatment: a menu's time-out comes after all
    // its choices, and a two-way module's true output comes before its false one.
    switch (f.rule) {
    case LayoutRule::Rai: {
        QList<std::optional<QString>> out;
        for (const LayoutOutput& o : f.outputs)
            out.append(o.target);
        // Added whatever the time-out value is, so the module it names counts as reached and is
        // kept.
        out.append(f.onTimeout);
        return out;
    }
    case LayoutRule::PersonalStatus:
    case LayoutRule::SmartRai: {
        QList<std::optional<QString>> out;
        for (const LayoutOutput& o : f.outputs)
            out.append(o.target);
        return out;
    }
    case LayoutRule::Classic:
    case LayoutRule::ExtendedQueue:
        return {f.next};
    case LayoutRule::Conditional:
    case LayoutRule::ReadKeys:
    case LayoutRule::SimpleQueue:
        return {f.onTrue, f.onFalse};
    case LayoutRule::Terminal:
    case LayoutRule::Fallback:
        return {};
    }
    return {};
}

bool isTwoWay(LayoutRule rule)
{
    return rule == LayoutRule::Conditional || rule == LayoutRule::ReadKeys || rule == LayoutRule::SimpleQueue;
}

bool isOneWay(LayoutRule rule)
{
    return rule == LayoutRule::Classic || rule == LayoutRule::ExtendedQueue;
}

// The links of a module list, resolved once: per module its fields, the index of the
// target of each followed output (-1 for none) and, for modules whose width does not depend
// on their targets, that width (-1 otherwise).
struct LinkGraph
{
    // The three vectors run parallel to the module list, so they hold only while no module is
    // added, removed or relinked.
    std::vector<ModuleLayoutFields> fields;
    std::vector<std::vector<int>> targets;
    std::vector<int> leafWidth;

    LinkGraph(const QList<ModulePtr>& modules, const NameIndex& names)
    {
        fields.reserve(modules.size());
        targets.reserve(modules.size());
        leafWidth.reserve(modules.size());
        for (const ModulePtr& m : modules) {
            ModuleLayoutFields f = moduleLayoutFields(*m);
            std::vector<int> t;
            for (const auto& output : followedOutputs(f))
                t.push_back(names.find(output));
            leafWidth.push_back(widthOfLeaf(f));
            targets.push_back(std::move(t));
            // Moved last, because the targets and the width above are read from it.
            fields.push_back(std::move(f));
        }
    }

    static int widthOfLeaf(const ModuleLayoutFields& f)
    {
        switch (f.rule) {
        case LayoutRule::Rai:
        case LayoutRule::SmartRai: {
            const int b = menuOutputs(f);
            // An empty menu takes no room.
            return b == 0 ? 0 : 2 * (b - 1) + evenBonus(b);
        }
        case LayoutRule::PersonalStatus:
            return 1;
        case LayoutRule::Terminal:
        case LayoutRule::Fallback:
            return 0;
        default:
            return -1;
        }
    }
};

// The width of the module at `rootIndex`. Each module is measured once per call; a module
// still being measured (a cycle) and the root reached again count 0.
int conditionalOffset(const LinkGraph& graph, int rootIndex, int rootTarget)
{
    // Such a width needs no walk, as it does not depend on the targets.
    if (graph.leafWidth[rootIndex] >= 0)
        return graph.leafWidth[rootIndex];
    enum State : char { Unseen, InProgress, Done };
    std::vector<State> state(graph.fields.size(), Unseen);
    std::vector<int> value(graph.fields.size(), 0);

    struct Frame
    {
        int index;
        size_t next = 0;
        std::int64_t sum = 0;
    };
    std::vector<Frame> stack;
    state[rootIndex] = InProgress;
    stack.push_back({rootIndex});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::vector<int>& targets = graph.targets[top.index];
        // Targets are measured before the module itself: an unmeasured one is pushed and its width
        // is added to this frame's sum when it is popped.
        if (top.next < targets.size()) {
            const int target = targets[top.next++];
            if (target < 0 || target == rootTarget || state[target] == InProgress)
                continue;
            if (state[target] == Done) {
                // A target shared by several outputs is measured once but counted for each of
                // them. If both outputs of a condition lead to the same condition with nothing
                // below it, the inner width is 1 and the outer one 1 + 1 + 1 = 3.
                top.sum += value[target];
            } else if (graph.leafWidth[target] >= 0) {
                state[target] = Done;
                value[target] = graph.leafWidth[target];
                top.sum += value[target];
            } else {
                state[target] = InProgress;
                // The push may move the stack's storage, so top must not be used after it.
                stack.push_back({target});
            }
            continue;
        }
        // A two-way module adds one column to the widths below it; a one-way module passes its
        // target's width on. The sum is 64 bits wide and each width is cut to the limit here, so
        // repeated doubling cannot overflow.
        const int width = saturatedWidth((isTwoWay(graph.fields[top.index].rule) ? 1 : 0) + top.sum);
        state[top.index] = Done;
        value[top.index] = width;
        stack.pop_back();
        if (stack.empty())
            return width;
        stack.back().sum += width;
    }
    return 0;
}

void place(Dialplan& dialplan, int index, double x, double y)
{
    constexpr double kLimit = kLayoutLimit;
    // The list entry is replaced, so a module pointer copied earlier does not show the new
    // position.
    dialplan.modules[index] =
        dialplan.modules[index]->withPosition(std::clamp(x, -kLimit, kLimit), std::clamp(y, -kLimit, kLimit));
}

} // namespace

// One module on or outside the borders is enough: x must lie strictly between 0 and 120 and y
// between 0 and 100. NaN needs its own test because every comparison with it is false. An empty
// dialplan is not old.
bool DialplanUtils::isDialplanOldVersion(const Dialplan& dialplan)
{
    for (const ModulePtr& m : dialplan.modules) {
        const double x = m->xPos;
        const double y = m->yPos;
        if (std::isnan(x) || std::isnan(y) || x <= 0 || y <= 0 || x >= 120 || y >= 100)
            return true;
    }
    return false;
}

// Throws before changing anything when there is no start module. Otherwise the first one goes to
// column 60, row 1, and has to be placed before the walk, which positions targets relative to the
// module that links to them.
void DialplanUtils::updateToNewVersion(Dialplan& dialplan)
{
    int start = -1;
    for (int i = 0; i < dialplan.modules.size() && start < 0; ++i) {
        if (dialplan.modules[i]->moduleType() == QLatin1String("Start"))
            start = i;
    }
    if (start < 0)
        throw std::runtime_error("The dialplan has no start module");
    place(dialplan, start, 60, 1);
    QStringList treated;
    recursiveTreatment(treated, dialplan, dialplan.modules[start]);
    const QSet<QString> kept(treated.begin(), treated.end());
    QList<ModulePtr> remaining;
    remaining.reserve(dialplan.modules.size());
    for (const ModulePtr& m : std::as_const(dialplan.modules)) {
        // Names decide what stays, so modules sharing a kept name all remain, in their old order.
        if (kept.contains(m->name))
            remaining.append(m);
    }
    dialplan.modules = remaining;
}

// Walks the links depth first, appending each visited name to treated. Names already there on
// entry are not walked again, and the root keeps the position its caller gave it.
void DialplanUtils::recursiveTreatment(QStringList& treated, Dialplan& dialplan, const ModulePtr& module)
{
    const NameIndex names(dialplan.modules);
    QSet<QString> treatedSet(treated.begin(), treated.end());

    // The module given is the one of the dialplan with its name (the first, when names repeat).
    int rootIndex = dialplan.modules.indexOf(module);
    if (rootIndex < 0)
        rootIndex = names.find(module->name);
    if (rootIndex < 0 || treatedSet.contains(module->name))
        return;

    // Placing and labelling change no link, so the links are resolved once.
    const LinkGraph graph(dialplan.modules, names);

    struct Frame
    {
        int index;
        size_t next = 0;
        int width = 0; // the two-way modules' offset
    };
    std::vector<Frame> stack;

    auto treat = [&](int index) {
        const ModulePtr& m = dialplan.modules[index];
        treated.append(m->name);
        treatedSet.insert(m->name);
        // Labels are cleared on every module visited.
        dialplan.modules[index] = m->withLabel(QString(QLatin1String("")));
        int width = 0;
        // Measured on arrival and kept in the frame, since both outputs need the same offset.
        if (isTwoWay(graph.fields[index].rule))
            width = conditionalOffset(graph, index, names.find(dialplan.modules[index]->name));
        stack.push_back({index, 0, width});
    };

    treat(rootIndex);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= graph.targets[top.index].size()) {
            stack.pop_back();
            continue;
        }
        const int i = int(top.next++);
        const int target = graph.targets[top.index][i];
        if (target < 0)
            continue;
        // The module's cell as it is now: a link back from below may have moved it.
        const ModulePtr& self = dialplan.modules[top.index];
        // Read anew for each output and copied before place runs, because a module may link to
        // itself and be moved by its own output.
        const double x = self->xPos;
        const double y = self->yPos;
        const ModuleLayoutFields& f = graph.fields[top.index];
        switch (f.rule) {
        case LayoutRule::Rai:
        case LayoutRule::SmartRai: {
            const int n = int(f.outputs.size());
            const int b = menuOutputs(f);
            const int e = evenBonus(b);
            // With three choices and a time-out, b is 4 and e is 1: the choices go to x - 3, x - 1
            // and x + 1, and the time-out to x + 3.
            if (i < n)
                place(dialplan, target, x + 2 * (i - b / 2) + e, y + 3);
            else
                place(dialplan, target, x + 2 * (n / 2) + e, y + 3);
            break;
        }
        case LayoutRule::PersonalStatus: {
            static constexpr int kOffsets[4] = {-3, -1, 1, 3};
            place(dialplan, target, x + kOffsets[i], y + 2);
            break;
        }
        default:
            if (isOneWay(f.rule))
                place(dialplan, target, x, y + 3);
            else if (isTwoWay(f.rule))
                place(dialplan, target, i == 0 ? x - top.width - 1 : x + top.width + 1, y + 2);
            break;
        }
        // A module already treated has just been moved but is not walked again. The last link
        // followed decides its place, while targets it placed earlier stay where they were.
        if (!treatedSet.contains(dialplan.modules[target]->name))
            treat(target);
    }
}

int DialplanUtils::calculateConditionalOffset(const QList<ModulePtr>& modules, const ModulePtr& module,
                                              const QString& rootName, bool firstTime)
{
    // Reaching the root again below itself counts nothing; firstTime lets the root itself be
    // measured.
    if (!firstTime && module->name == rootName)
        return 0;
    const NameIndex names(modules);
    int index = modules.indexOf(module);
    if (index < 0)
        index = names.find(module->name);
    if (index < 0)
        return 0;
    // A root name that no module has gives -1, which excludes nothing, because unresolved targets
    // are skipped before the comparison.
    return conditionalOffset(LinkGraph(modules, names), index, names.find(rootName));
}

} // namespace halix
