// A combobox of 2,300 entries (a site's full list of numbers): building it and opening its
// list. Runs offscreen.
#include "BenchApplication.h"
#include "components/OrvoCombobox.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using halix::ui::ComboboxValue;
using halix::ui::OrvoCombobox;
using Values = QList<std::pair<QString, ComboboxValue>>;

constexpr int kEntries = 2300;

Values entries()
{
    Values values;
    values.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        values.append({QStringLiteral("0%1").arg(140000000 + i),
                       ComboboxValue::Simple(QStringLiteral("+33 1 %1").arg(40000000 + i))});
    return values;
}

QApplication& application()
{
    return benchApplication("bench_combobox");
}

void BM_ComboboxBuild(benchmark::State& state)
{
    application();
    const Values values = entries();
    for (auto _ : state) {
        auto* box = OrvoCombobox<QString>::Standard(values, QStringLiteral("numbers"), values[7].first);
        benchmark::DoNotOptimize(box);
        state.PauseTiming();
        delete box;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComboboxBuild)->Unit(benchmark::kMillisecond);

void BM_ComboboxOpen(benchmark::State& state)
{
    application();
    const Values values = entries();
    for (auto _ : state) {
        state.PauseTiming();
        auto* box = OrvoCombobox<QString>::Standard(values, QStringLiteral("numbers"), values[7].first);
        box->show();
        QApplication::processEvents();
        state.ResumeTiming();
        box->openPopup();
        QApplication::processEvents();
        state.PauseTiming();
        box->popup()->hide();
        delete box;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComboboxOpen)->Unit(benchmark::kMillisecond);

} // namespace
