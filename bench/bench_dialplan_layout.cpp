// The editor's rebuild of a dialplan's grid (place the modules, route every path, build and
// align the links) and the auto-layout of a deep dialplan.

// Qt's keyword macros must exist before the record engine lifts them.
#include <QString>

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/Dialplan.h"
#include "models/dialplan/StartModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/only_out/hangup/HangupModule.h"
#include "utils/Console.h"
#include "utils/dialplan/DialplanLayoutDump.h"
#include "utils/dialplan/DialplanUtils.h"

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

QString nameOf(int i)
{
    return QStringLiteral("Module%1").arg(i);
}

template <class T> std::shared_ptr<T> made(int i, double x, double y)
{
    auto m = std::make_shared<T>();
    m->name = nameOf(i);
    m->xPos = x;
    m->yPos = y;
    return m;
}

// `rows` rows of `columns` modules, 4 columns and 3 rows apart, each linked to modules of the
// next row; every third module is a condition, a voice menu or a status module, so the grid
// is crowded and many paths have to go around modules.
QList<ModulePtr> crowdedDialplan(int columns, int rows)
{
    QList<ModulePtr> modules;
    auto start = std::make_shared<StartModule>(nameOf(0), 60, 1);
    start->next = nameOf(1);
    modules.append(start);
    const int x0 = 60 - 2 * columns;
    auto at = [&](int row, int column) { return 1 + row * columns + ((column % columns) + columns) % columns; };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = at(row, column);
            const double x = x0 + 4 * column;
            const double y = 4 + 3 * row;
            const bool last = row + 1 == rows;
            const QString below = nameOf(at(row + 1, column));
            const QString left = nameOf(at(row + 1, column - 1));
            const QString right = nameOf(at(row + 1, column + 1));
            if (last) {
                modules.append(made<HangupModule>(i, x, y));
            } else if (i % 9 == 3) {
                auto m = made<DayNightModule>(i, x, y);
                m->onTrue = left;
                m->onFalse = right;
                modules.append(m);
            } else if (i % 9 == 6) {
                auto m = made<RAIModule>(i, x, y);
                m->timeout = 5;
                m->allChoices = {{QString(), QStringLiteral("1"), left}, {QString(), QStringLiteral("2"), right}};
                m->onTimeout = below;
                modules.append(m);
            } else if (i % 9 == 0) {
                auto m = made<PersonalStatusModule>(i, x, y);
                m->onIdle = left;
                m->onBusy = below;
                modules.append(m);
            } else {
                auto m = made<WaitModule>(i, x, y);
                m->next = (i % 2) ? below : right;
                modules.append(m);
            }
        }
    }
    return modules;
}

void rebuild(benchmark::State& state, int columns, int rows)
{
    Console::setSink([](const QString&) {});
    const QList<ModulePtr> modules = crowdedDialplan(columns, rows);
    DialplanLayout layout;
    for (auto _ : state) {
        rebuildDialplanLayout(layout, modules);
        benchmark::DoNotOptimize(layout.links.size());
    }
    state.counters["paths"] = double(layout.matrix.paths.size());
    state.counters["modules"] = double(modules.size());
    Console::setSink({});
}

void BM_Rebuild150(benchmark::State& state)
{
    rebuild(state, 15, 10); // 150 modules and the start module
}
BENCHMARK(BM_Rebuild150)->Unit(benchmark::kMillisecond);

void BM_Rebuild20(benchmark::State& state)
{
    rebuild(state, 5, 4);
}
BENCHMARK(BM_Rebuild20)->Unit(benchmark::kMicrosecond);

// Start, then 30 stages of a condition whose two branches meet again at the next stage.
Dialplan diamond(int stages)
{
    Dialplan d;
    auto start = std::make_shared<StartModule>(QStringLiteral("S"), 160, 1);
    start->next = QStringLiteral("C0");
    d.modules.append(start);
    for (int i = 0; i < stages; ++i) {
        auto c = std::make_shared<DayNightModule>();
        c->name = QStringLiteral("C%1").arg(i);
        c->onTrue = QStringLiteral("A%1").arg(i);
        c->onFalse = QStringLiteral("B%1").arg(i);
        d.modules.append(c);
        for (const char* side : {"A", "B"}) {
            auto w = std::make_shared<WaitModule>();
            w->name = QStringLiteral("%1%2").arg(QLatin1String(side)).arg(i);
            w->next = i + 1 < stages ? QStringLiteral("C%1").arg(i + 1) : QStringLiteral("End");
            d.modules.append(w);
        }
    }
    auto end = std::make_shared<HangupModule>();
    end->name = QStringLiteral("End");
    d.modules.append(end);
    return d;
}

void BM_AutoLayoutDiamond30(benchmark::State& state)
{
    const Dialplan source = diamond(30);
    for (auto _ : state) {
        Dialplan d = source;
        DialplanUtils::updateToNewVersion(d);
        benchmark::DoNotOptimize(d.modules.size());
    }
}
BENCHMARK(BM_AutoLayoutDiamond30)->Unit(benchmark::kMicrosecond);

} // namespace
