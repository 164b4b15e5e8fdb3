// The company tree at 5,000 nodes (10 providers, 50 resellers, 500 clients, 4,439 sites):
// the search list, the chain rebuilt down to a site, a node replaced with the sandbox index
// rebuilt, and the tree page's list model with its first offscreen frame, search shown.
#include "BenchApplication.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/company/TreeController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/company/TreePage.h"
#include "state/Container.h"
#include "utils/tree/ChainUtils.h"
#include "utils/tree/TreeListUtils.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace halix;

namespace {

QString n(const char* prefix, qint64 i)
{
    return QString::fromLatin1(prefix) + QString::number(i);
}

const char* const kNames[] = {"Atelier", "Boulangerie", "cabinet", "Dupont", "Étoile", "garage", "Hôtel", "Martin"};

TreeChild generatedTree()
{
    TreeChild root{QStringLiteral("sbx-root"), 0, QStringLiteral("Opérateur"), QList<TreeChild>{}};
    qint64 sites = 0;
    const qint64 totalSites = 5000 - 1 - 10 - 50 - 500;
    for (int p = 0; p < 10; ++p) {
        TreeChild provider{n("sbx-p", p), 1, n("Fournisseur ", p), QList<TreeChild>{}};
        for (int r = 0; r < 5; ++r) {
            const int reseller = p * 5 + r;
            TreeChild resellerNode{n("sbx-r", reseller), 2, n("Revendeur ", reseller), QList<TreeChild>{}};
            for (int c = 0; c < 10; ++c) {
                const int client = reseller * 10 + c;
                TreeChild clientNode{n("sbx-c", client), 3,
                                     QString::fromUtf8(kNames[client % 8]) + QLatin1Char(' ') + QString::number(client),
                                     QList<TreeChild>{}};
                const qint64 count = client < totalSites % 500 ? totalSites / 500 + 1 : totalSites / 500;
                for (qint64 s = 0; s < count; ++s, ++sites)
                    clientNode.children->append(TreeChild{
                        n("sbx-s", sites), 4, clientNode.label + QStringLiteral(" site ") + QString::number(s),
                        std::nullopt, 3, 4});
                resellerNode.children->append(clientNode);
            }
            provider.children->append(resellerNode);
        }
        root.children->append(provider);
    }
    return root;
}

const TreeChild& sampleTree()
{
    static const TreeChild tree = generatedTree();
    return tree;
}

void BM_SearchList(benchmark::State& state)
{
    const TreeChild& root = sampleTree();
    const TreeIndex index(root);
    const QStringList chain{QStringLiteral("sbx-root")};
    if (index.size() != 5000)
        state.SkipWithError("the tree should hold 5,000 nodes");
    for (auto _ : state) {
        TreeListUtils::Rows rows = TreeListUtils::contextualData(root, index, chain, true);
        rows = TreeListUtils::applySearch(rows, QStringLiteral("MARTIN"));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SearchList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChainRebuildToASite(benchmark::State& state)
{
    const TreeChild& root = sampleTree();
    const TreeIndex index(root);
    const QStringList chain{QStringLiteral("sbx-root"), QStringLiteral("sbx-p0")};
    for (auto _ : state) {
        // a search result deep in another provider: the chain is rebuilt from the root
        auto selection = ChainUtils::selectLink(chain, index, QStringLiteral("sbx-s4400"));
        benchmark::DoNotOptimize(selection);
    }
}
BENCHMARK(BM_ChainRebuildToASite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateChildWithIndex(benchmark::State& state)
{
    state::Container container;
    TreeController& tree = container.get(treeControllerProvider);
    tree.setValue(sampleTree());
    TreeChild site = *tree.find(QStringLiteral("sbx-s2500"));
    qint64 i = 0;
    for (auto _ : state) {
        site.label = n("Renamed ", ++i);
        tree.updateChild(site); // a new tree and its sandbox index
        benchmark::DoNotOptimize(tree.index().size());
    }
    if (tree.find(QStringLiteral("sbx-s2500"))->label != site.label)
        state.SkipWithError("the site was not replaced");
}
BENCHMARK(BM_UpdateChildWithIndex)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QApplication& app()
{
    return benchApplication("bench_company_tree");
}

void BM_SearchListModelAndFirstFrame(benchmark::State& state)
{
    app();
    state::Container container;
    ui::PageContext context;
    context.ref = &container;
    TreeController& tree = container.get(treeControllerProvider);
    const state::Subscription keepTree = tree.listen([] {});
    tree.setValue(sampleTree());
    auto& search = container.get(tablePageSearchControllerProvider);
    const state::Subscription keepSearch = search.listen([] {});
    const auto page = std::make_shared<ui::TreePage>(false);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The search bar shown over every node; the root selected, so no details load.
        search.set(SearchData{true, QString(), {ui::translate(QStringLiteral("tree.providers"))}});
        container.get(treeSelectionControllerProvider).selectChild(tree.value());
        state.ResumeTiming();
        QWidget* host = page->getContent(context);
        host->resize(1500, 900);
        host->show();
        host->repaint();
        state.PauseTiming();
        rows = int(host->findChild<ui::ChainPageView*>()->items().size());
        delete host;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    if (rows != 5000)
        state.SkipWithError("the search list should hold every node");
}
BENCHMARK(BM_SearchListModelAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
