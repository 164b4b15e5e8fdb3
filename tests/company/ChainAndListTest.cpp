/*
 * Checks the helpers that turn the company tree into a navigation chain and into list rows,
 * without a service or controllers. Each test works on the same small sample tree, mostly through
 * a TreeIndex built from it. A chain is the list of sandboxes from the root down to the current
 * node; selectLink computes the next one, and contextualData picks the rows to list for it.
 * Expected values are sandboxes, so the order of chains and rows is checked as well as their
 * content.
 */
#include "support/QtPrinters.h"

#include "utils/tree/ChainUtils.h"
#include "utils/tree/TreeListUtils.h"

#include <gtest/gtest.h>

namespace halix::test {

namespace {

// Leaving children out gives a node whose children are absent, while passing an empty list gives
// one that has a list with nothing in it. The sample tree needs both forms.
TreeChild node(const char* sandbox, qint64 type, const char* label, std::optional<QList<TreeChild>> children = std::nullopt)
{
    return TreeChild{QString::fromLatin1(sandbox), type, QString::fromLatin1(label), std::move(children)};
}

// root
//   p1 "Zeta"          p2 "alpha"
//     r1 "Mid"           (no children)
//       c1 "beta"  c2 "Beta"
//         s1 "site b"  s2 "Site A"
TreeChild sampleTree()
{
    // Eight nodes in all. p2 has absent children and c2 an empty list, and the labels mix upper
    // and lower case so that a case-sensitive sort would give a different order.
    return node("root", 0, "Root",
                QList<TreeChild>{node("p1", 1, "Zeta",
                                      QList<TreeChild>{node("r1", 2, "Mid",
                                                            QList<TreeChild>{node("c1", 3, "beta",
                                                                                  QList<TreeChild>{node("s1", 4, "site b"),
                                                                                                   node("s2", 4, "Site A")}),
                                                                             node("c2", 3, "Beta", QList<TreeChild>{})})}),
                                 node("p2", 1, "alpha")});
}

// ---- selectLink ----

struct SelectCase
{
    const char* name;
    QStringList chain;
    const char* item;
    // Asks for the chain to be rebuilt even when the item could be attached to the given one.
    bool forceChainReset;
    QStringList expected;
    const char* selected;
};

class SelectLink : public testing::TestWithParam<SelectCase>
{
};

// The result is the item's path from the root, whatever the old chain held. For p2 with root, p1,
// r1, c1, the parent root is already in the chain, so what follows it gives way to p2. An item
// outside the tree falls back to the root, both as chain and as selection, and an element that no
// longer exists, such as "gone", does not survive.
TEST_P(SelectLink, ComputesTheChainAndTheSelection)
{
    const TreeChild root = sampleTree();
    const TreeIndex index(root);
    const auto result =
        ChainUtils::selectLink(GetParam().chain, index, QString::fromLatin1(GetParam().item), GetParam().forceChainReset);
    EXPECT_EQ(result.chain, GetParam().expected);
    EXPECT_EQ(result.selected, QString::fromLatin1(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectLink,
    testing::Values(
        SelectCase{"child_of_current", {"root", "p1"}, "r1", false, {"root", "p1", "r1"}, "r1"},
        SelectCase{"sibling", {"root", "p1", "r1", "c1", "s1"}, "s2", false, {"root", "p1", "r1", "c1", "s2"}, "s2"},
        SelectCase{"sibling_of_an_earlier_element", {"root", "p1", "r1", "c1"}, "p2", false, {"root", "p2"}, "p2"},
        SelectCase{"element_of_the_chain", {"root", "p1", "r1", "c1"}, "p1", false, {"root", "p1"}, "p1"},
        SelectCase{"the_root", {"root", "p1", "r1"}, "root", false, {"root"}, "root"},
        SelectCase{"empty_chain", {}, "p1", false, {"root", "p1"}, "p1"},
        SelectCase{"deep_search_result", {"root", "p2"}, "s2", false, {"root", "p1", "r1", "c1", "s2"}, "s2"},
        SelectCase{"force_reset_with_parent_in_chain", {"root", "p1", "r1", "c1"}, "c1", true, {"root", "p1", "r1", "c1"}, "c1"},
        SelectCase{"force_reset_rebuilds", {"root", "p2"}, "r1", true, {"root", "p1", "r1"}, "r1"},
        SelectCase{"force_reset_to_the_root", {"root", "p1"}, "root", true, {"root"}, "root"},
        SelectCase{"outside_the_tree", {"root", "p1", "r1"}, "nowhere", false, {"root"}, "root"},
        SelectCase{"outside_the_tree_forced", {"root", "p1"}, "nowhere", true, {"root"}, "root"},
        SelectCase{"stale_chain_element", {"root", "gone"}, "c2", false, {"root", "p1", "r1", "c2"}, "c2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The root is its own complete chain, and an unknown item gives that same chain instead of an
// empty one.
TEST(ChainUtils, RecreateChainRunsFromTheRootDownToTheItem)
{
    const TreeChild root = sampleTree();
    const TreeIndex index(root);
    EXPECT_EQ(ChainUtils::recreateChain(index, QStringLiteral("s1")), QStringList({"root", "p1", "r1", "c1", "s1"}));
    EXPECT_EQ(ChainUtils::recreateChain(index, QStringLiteral("root")), QStringList({"root"}));
    EXPECT_EQ(ChainUtils::recreateChain(index, QStringLiteral("nowhere")), QStringList({"root"}));
}

// ---- list rows ----

struct ListCase
{
    const char* name;
    QStringList chain;
    bool searchShown;
    QStringList expected; // sandboxes, sorted by lower-case label
};

class ContextualData : public testing::TestWithParam<ListCase>
{
};

// An empty chain lists the root's children. A site has no rows of its own, so s1 lists the
// children of its parent c1, itself included. Absent and empty children both give no rows, and
// with the search shown the current node no longer narrows the list.
TEST_P(ContextualData, ListsTheRowsOfTheCurrentNode)
{
    const TreeChild root = sampleTree();
    const TreeIndex index(root);
    QStringList got;
    for (const TreeChild* row : TreeListUtils::contextualData(root, index, GetParam().chain, GetParam().searchShown))
        got.append(row->sandbox);
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContextualData,
    testing::Values(ListCase{"no_current_node", {}, false, {"p2", "p1"}},
                    ListCase{"root", {"root"}, false, {"p2", "p1"}},
                    ListCase{"client", {"root", "p1", "r1", "c1"}, false, {"s2", "s1"}},
                    ListCase{"site_lists_its_siblings", {"root", "p1", "r1", "c1", "s1"}, false, {"s2", "s1"}},
                    ListCase{"empty_children", {"root", "p1", "r1", "c2"}, false, {}},
                    ListCase{"absent_children", {"root", "p2"}, false, {}},
                    // every node, the root included; "beta" before "Beta" (stable), "Mid" before "Root"
                    ListCase{"search", {"root", "p1"}, true, {"p2", "c1", "c2", "r1", "root", "s2", "s1", "p1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeListUtils, SearchMatchesLabelsWithoutRegardToCase)
{
    const QList<TreeChild> all = sampleTree().getAllDescendants();
    TreeListUtils::Rows rows;
    // The rows are pointers into all, so the loop has to bind by reference; a copy would leave
    // pointers to a variable that is gone after each pass. The list must also stay alive and
    // unchanged while the rows are in use.
    for (const TreeChild& node : all)
        rows.append(&node);
    const auto sandboxes = [](const TreeListUtils::Rows& nodes) {
        QStringList out;
        for (const TreeChild* n : nodes)
            out.append(n->sandbox);
        return out;
    };
    EXPECT_EQ(sandboxes(TreeListUtils::applySearch(rows, QStringLiteral("BET"))), QStringList({"c1", "c2"}));
    // Filtering does not sort by label: "site b" (s1) stays ahead of "Site A" (s2), the reverse of
    // what contextualData returns.
    EXPECT_EQ(sandboxes(TreeListUtils::applySearch(rows, QStringLiteral("site"))), QStringList({"s1", "s2"}));
    // An empty search text keeps all rows.
    EXPECT_EQ(TreeListUtils::applySearch(rows, QString()).size(), rows.size());
    EXPECT_TRUE(TreeListUtils::applySearch(rows, QStringLiteral("xyz")).isEmpty());
}

TEST(TreeIndex, FindsNodesAndParents)
{
    const TreeChild root = sampleTree();
    const TreeIndex index(root);
    // Stops the test on a null result, since the next line dereferences it.
    ASSERT_NE(index.find(root, QStringLiteral("s2")), nullptr);
    EXPECT_EQ(index.find(root, QStringLiteral("s2"))->label, QStringLiteral("Site A"));
    EXPECT_EQ(index.parentOf(QStringLiteral("s2")), QStringLiteral("c1"));
    // The root has no parent, which is reported as an empty optional rather than an empty string.
    EXPECT_FALSE(index.parentOf(QStringLiteral("root")).has_value());
    EXPECT_EQ(index.find(root, QStringLiteral("nowhere")), nullptr);
    // The root counts too: root, p1, p2, r1, c1, c2, s1 and s2.
    EXPECT_EQ(index.size(), 8);
}

} // namespace

} // namespace halix::test
