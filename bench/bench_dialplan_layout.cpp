// The editor's rebuild of a dialplan's grid (place the modules, route every path, build and
// align the links) and the auto-layout of a deep dialplan.

// Qt's keyword macros must exist before the record engine lifts them.
#include <QLoggingCategory>
#include <QString>

#include "CrowdedDialplan.h"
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
using halix::bench::crowdedDialplan;

namespace {

void rebuild(benchmark::State& state, int columns, int rows)
{
    QLoggingCategory::setFilterRules(QStringLiteral("halix.info=false")); // the console stays quiet
    const QList<ModulePtr> modules = crowdedDialplan(columns, rows);
    DialplanLayout layout;
    for (auto _ : state) {
        rebuildDialplanLayout(layout, modules);
        benchmark::DoNotOptimize(layout.links.size());
    }
    state.counters["paths"] = double(layout.matrix.paths.size());
    state.counters["modules"] = double(modules.size());
    QLoggingCategory::setFilterRules(QString());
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
