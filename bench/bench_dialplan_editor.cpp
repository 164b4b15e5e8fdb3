// The dialplan editor on the crowded 150-module dialplan: a 1920 x 1080 repaint at zoom 1 and
// 0.5 (the canvas's own paint code, into an image), a drag step (move to a new free cell:
// checks, reducer, write, layout, repaint), a hover step, and the layout with its hit index.
// With a module label of 2.4 MB in one word: the editor opened, a hover over that module and back
// (repainted), and a zoom step (repainted).

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

#include "BenchApplication.h"
#include "CrowdedDialplan.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanTilePainter.h"
#include "controllers/AccountConfigController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/velmira/VelmiraController.h"
#include "models/AccountConfig.h"
#include "utils/Console.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

QApplication& application()
{
    return benchApplication("bench_dialplan_editor");
}

QList<ModulePtr> crowded()
{
    return bench::crowdedDialplan(15, 10);
}

// A canvas over the crowded dialplan, 1920 x 1080, looking at the modules.
struct Editor
{
    explicit Editor(double zoom, std::optional<QString> secondLabel = std::nullopt)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("halix.info=false")); // the console stays quiet
        auto document = std::make_shared<models::AccountConfig>();
        Dialplan d;
        d.name = QStringLiteral("DialPlan1");
        d.label = QStringLiteral("Crowded");
        d.modules = crowded();
        if (secondLabel) {
            auto labelled = d.modules[1]->clone();
            labelled->label = *secondLabel;
            d.modules[1] = labelled;
        }
        document->dialplans.allDialPlans = {d};
        container.get(accountConfigControllerProvider).setValue(document);
        selection.selectDialplan(d);
        canvas.resize(1920, 1080);
        // Columns 30 to 60 and the top rows in view.
        canvas.setViewTransform(QTransform(zoom, 0, 0, zoom, -30 * 64 * zoom, 0));
        canvas.flushLayout();
    }
    ~Editor() { QLoggingCategory::setFilterRules(QString()); }

    void repaint()
    {
        QPainter painter(&image);
        canvas.paintViewport(painter, QRectF(0, 0, 1920, 1080));
    }

    void mouse(QEvent::Type type, QPointF canvasPoint, Qt::MouseButtons buttons)
    {
        const QPointF p = canvas.toWidget(canvasPoint);
        QMouseEvent event(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    }

    QApplication& app = application(); // before any widget
    state::Container container;
    state::Subscription keep = container.get(dialplansControllerProvider).listen([] {});
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    ui::DialplanCanvas canvas{container};
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
};

void BM_Repaint(benchmark::State& state, double zoom)
{
    Editor e(zoom);
    for (auto _ : state) {
        e.repaint();
        benchmark::ClobberMemory();
    }
}
void BM_RepaintZoom1(benchmark::State& state)
{
    BM_Repaint(state, 1);
}
void BM_RepaintZoom05(benchmark::State& state)
{
    BM_Repaint(state, 0.5);
}
BENCHMARK(BM_RepaintZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoom05)->Unit(benchmark::kMillisecond);

// Drags the last module of the first row between two free cells below the dialplan.
void BM_DragStep(benchmark::State& state)
{
    Editor e(1);
    const ModulePtr module = e.selection.selectedDialplan()->modules[15];
    const QPointF grab(module->xPos * 64 + 20, module->yPos * 64 + 20);
    e.mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    e.mouse(QEvent::MouseMove, grab + QPointF(10, 10), Qt::LeftButton);
    const QPointF a(40 * 64 + 20, 40 * 64 + 20);
    const QPointF b(44 * 64 + 20, 40 * 64 + 20);
    bool toA = true;
    for (auto _ : state) {
        e.mouse(QEvent::MouseMove, toA ? a : b, Qt::LeftButton);
        toA = !toA;
        e.canvas.flushLayout();
        e.repaint();
    }
    state.counters["layouts"] = e.canvas.layoutBuilds();
    e.mouse(QEvent::MouseButtonRelease, a, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// Moves the pointer between two module tiles: leave, enter, hover panel state.
void BM_HoverStep(benchmark::State& state)
{
    Editor e(1);
    const auto dialplan = e.selection.selectedDialplan();
    const auto& modules = dialplan->modules;
    const QPointF a(modules[1]->xPos * 64 + 32, modules[1]->yPos * 64 + 32);
    const QPointF b(modules[2]->xPos * 64 + 32, modules[2]->yPos * 64 + 32);
    bool toA = true;
    for (auto _ : state) {
        e.mouse(QEvent::MouseMove, toA ? a : b, Qt::NoButton);
        toA = !toA;
    }
}
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

const QString& longLabel()
{
    static const QString label(2'400'000, QLatin1Char('x'));
    return label;
}

void BM_LongLabelOpen(benchmark::State& state)
{
    for (auto _ : state) {
        Editor e(1, longLabel());
        e.repaint();
    }
}
BENCHMARK(BM_LongLabelOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LongLabelHover(benchmark::State& state)
{
    Editor e(1, longLabel());
    e.repaint();
    const QList<ModulePtr> modules = e.selection.selectedDialplan()->modules;
    const QPointF a(modules[1]->xPos * 64 + 32, modules[1]->yPos * 64 + 32);
    const QPointF b(modules[2]->xPos * 64 + 32, modules[2]->yPos * 64 + 32);
    for (auto _ : state) {
        e.mouse(QEvent::MouseMove, a, Qt::NoButton);
        e.repaint();
        e.mouse(QEvent::MouseMove, b, Qt::NoButton);
        e.repaint();
    }
}
BENCHMARK(BM_LongLabelHover)->Unit(benchmark::kMillisecond)->Iterations(3);

// Zooms in by one step and out again, each repainted (the label drawn anew at each scale).
void BM_LongLabelZoom(benchmark::State& state)
{
    Editor e(1, longLabel());
    e.repaint();
    double zoom = 1;
    for (auto _ : state) {
        zoom = zoom == 1 ? 1.1 : 1;
        e.canvas.setViewTransform(QTransform(zoom, 0, 0, zoom, -30 * 64 * zoom, 0));
        e.repaint();
    }
}
BENCHMARK(BM_LongLabelZoom)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_LayoutWithHitIndex(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("halix.info=false")); // the console stays quiet
    application(); // the plates' widths are measured with the console's font
    const QList<ModulePtr> modules = crowded();
    for (auto _ : state) {
        const DialplanEditorLayout layout =
            DialplanEditorLayout::build(modules, &ui::DialplanTilePainter::labelPlateWidth);
        benchmark::DoNotOptimize(layout.pathCells().size());
    }
    QLoggingCategory::setFilterRules(QString());
}
BENCHMARK(BM_LayoutWithHitIndex)->Unit(benchmark::kMillisecond);

// The hover panel switched between 20 module types, the largest forms included (conference,
// queues, groups, voice menus): the state change, the panel's update and its painting.
void BM_HoverPanelSwitch(benchmark::State& state)
{
    QApplication& app = application();
    (void)app;
    QLoggingCategory::setFilterRules(QStringLiteral("halix.info=false")); // the console stays quiet
    state::Container container;
    Dialplan d;
    d.name = QStringLiteral("DialPlan1");
    d.label = QStringLiteral("Types");
    d.modules = {std::make_shared<StartModule>(QStringLiteral("Module0"), 60, 1)};
    const QStringList wanted = {"conference",  "extended_queue", "group",           "rai",
                                "user_call",   "simple_queue",   "office_hours",    "holidays",
                                "test_status", "outbound_api",   "read_number",     "external_call",
                                "voicemail",   "var_condition",  "set_var",         "read_keys",
                                "alter_cid",   "day_night",      "personal_status", "wait"};
    int n = 1;
    for (const ModuleCategory& category : ModuleCategory::all(true))
        for (const ModulePtr& templ : category.modules)
            if (wanted.contains(templ->defaultLabel())) {
                d.modules.append(
                    templ->withName(QStringLiteral("Module%1").arg(n))->withPosition(10 + 4 * (n + 1), 10));
                ++n;
            }
    auto document = std::make_shared<models::AccountConfig>();
    document->dialplans.allDialPlans = {d};
    container.get(accountConfigControllerProvider).setValue(document);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(d);
    auto& editor = container.get(dialplanEditorControllerProvider);
    ui::DialplanEditorDetailsContainer panel(container);
    panel.show();
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    qsizetype i = 1;
    for (auto _ : state) {
        editor.removeState<AbstractDetailsDES>();
        editor.addState(std::make_shared<const ModuleDetailDES>(true, d.modules[i], 0));
        i = i % (d.modules.size() - 1) + 1;
        QCoreApplication::processEvents();
        panel.render(&image);
    }
    state.counters["types"] = double(d.modules.size() - 1);
    QLoggingCategory::setFilterRules(QString());
}
BENCHMARK(BM_HoverPanelSwitch)->Unit(benchmark::kMillisecond);

} // namespace

// An assistant proposal applied: decode, auto-layout, write through the selection, canvas
// layout.
static void applyProposal(benchmark::State& state, const QList<ModulePtr>& modules)
{
    Editor e(1);
    Dialplan proposal;
    proposal.name = QStringLiteral("DialPlan1");
    proposal.label = QStringLiteral("Proposal");
    proposal.modules = modules;
    VelmiraDialplanResponse event;
    event.messageType = 4;
    event.dialplanName = proposal.name;
    event.answer = QString::fromUtf8(json::dump(proposal.toJson()));
    auto& velmira = e.container.get(velmiraControllerProvider);
    auto keep = velmira.listen([] {});
    for (auto _ : state) {
        velmira.processDialplan(event, proposal.name);
        e.canvas.flushLayout();
    }
    state.counters["modules"] = double(e.selection.selectedDialplan()->modules.size());
    state.counters["layouts"] = e.canvas.layoutBuilds();
    state.counters["pathCells"] = double(e.canvas.layout().pathCells().size());
}

// The crowded dialplan in an old layout (start module at column 160).
void BM_ApplyProposal(benchmark::State& state)
{
    QList<ModulePtr> modules = crowded();
    modules[0] = modules[0]->withPosition(160, modules[0]->yPos);
    applyProposal(state, modules);
}
BENCHMARK(BM_ApplyProposal)->Unit(benchmark::kMillisecond);

// 150 modules all reached from the start module, which the layout keeps (it drops the modules
// it does not reach: of the crowded dialplan above only 33 stay): a chain of waits with a
// condition every tenth module whose second output skips one module.
static QList<ModulePtr> reachableProposal()
{
    constexpr int kCount = 150;
    QList<ModulePtr> modules;
    auto start = std::make_shared<StartModule>(bench::nameOf(0), 160, 1);
    start->next = bench::nameOf(1);
    modules.append(start);
    for (int i = 1; i < kCount; ++i) {
        const double y = 1 + 3 * i;
        if (i == kCount - 1) {
            modules.append(bench::made<HangupModule>(i, 60, y));
        } else if (i % 10 == 5) {
            auto m = bench::made<DayNightModule>(i, 60, y);
            m->onTrue = bench::nameOf(i + 1);
            m->onFalse = bench::nameOf(i + 2);
            modules.append(m);
        } else {
            auto m = bench::made<WaitModule>(i, 60, y);
            m->next = bench::nameOf(i + 1);
            modules.append(m);
        }
    }
    return modules;
}

// The same steps on a proposal whose 150 modules all stay after the layout.
void BM_ApplyProposalAllReachable(benchmark::State& state)
{
    applyProposal(state, reachableProposal());
}
BENCHMARK(BM_ApplyProposalAllReachable)->Unit(benchmark::kMillisecond);

// 40 conditions stacked, the two outputs of each meeting again at the next: widths double at
// each level and saturate, so most modules land a million columns out. The layout must not
// walk those routes cell by cell.
static QList<ModulePtr> stackedDiamonds()
{
    constexpr int kLevels = 40;
    QList<ModulePtr> modules;
    auto start = std::make_shared<StartModule>(bench::nameOf(0), 160, 1);
    start->next = bench::nameOf(1);
    modules.append(start);
    // Level k: the condition 3k + 1, its outputs 3k + 2 and 3k + 3, which lead to 3k + 4.
    for (int k = 0; k < kLevels; ++k) {
        const int c = 3 * k + 1;
        auto condition = bench::made<DayNightModule>(c, 60, 1);
        condition->onTrue = bench::nameOf(c + 1);
        condition->onFalse = bench::nameOf(c + 2);
        modules.append(condition);
        for (int side = 1; side <= 2; ++side) {
            auto m = bench::made<WaitModule>(c + side, 60, 1);
            m->next = bench::nameOf(c + 3);
            modules.append(m);
        }
    }
    modules.append(bench::made<HangupModule>(3 * kLevels + 1, 60, 1));
    return modules;
}

void BM_ApplyProposalDeepDiamonds(benchmark::State& state)
{
    applyProposal(state, stackedDiamonds());
}
BENCHMARK(BM_ApplyProposalDeepDiamonds)->Unit(benchmark::kMillisecond);
