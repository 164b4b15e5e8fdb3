#include "utils/dialplan/DialplanOpenSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using halix::DialplanOpenSet;

namespace {

// One operation: insert id with f, pop (expecting id), or remove id.
struct Op
{
    enum Kind { Insert, Pop, Remove } kind;
    int id;
    int f = 0;
};

struct HeapCase
{
    const char* name;
    std::vector<Op> ops;
    std::vector<int> heapAfter; // ids in array order after the operations
    std::vector<int> drain;     // ids popped afterwards, in order
};

Op ins(int id, int f)
{
    return {Op::Insert, id, f};
}
Op pop(int expected)
{
    return {Op::Pop, expected};
}
Op rem(int id)
{
    return {Op::Remove, id};
}

class OpenSetTest : public ::testing::TestWithParam<HeapCase>
{
};

TEST_P(OpenSetTest, KeepsTheOrderOfItsRules)
{
    const HeapCase& c = GetParam();
    DialplanOpenSet set;
    set.clear(8);
    for (size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        switch (op.kind) {
        case Op::Insert:
            set.insert(op.id, op.f);
            break;
        case Op::Pop:
            ASSERT_EQ(set.popFirst(), op.id) << "operation " << i;
            break;
        case Op::Remove:
            set.remove(op.id);
            break;
        }
    }
    EXPECT_EQ(set.ids(), c.heapAfter);
    std::vector<int> drained;
    while (!set.empty())
        drained.push_back(set.popFirst());
    EXPECT_EQ(drained, c.drain);
}

// Worked by hand from the rules: insert moves up past parents of equal f; pop takes the
// right child unless the left one is strictly smaller and stops at an equal child.
INSTANTIATE_TEST_SUITE_P(
    Heap, OpenSetTest,
    ::testing::Values(
        HeapCase{"equal_f_inserts_move_to_the_top",
                 {ins(0, 5), ins(1, 5), ins(2, 5), ins(3, 5)},
                 {3, 2, 1, 0},
                 {3, 0, 1, 2}},
        HeapCase{"pop_prefers_the_right_child_on_a_tie",
                 {ins(0, 7), ins(1, 5), ins(2, 5), ins(3, 6)},
                 {2, 3, 1, 0},
                 {2, 1, 3, 0}},
        HeapCase{"pop_then_insert_equal", {ins(0, 4), ins(1, 4), pop(1), ins(2, 4)}, {2, 0}, {2, 0}},
        HeapCase{
            "lone_left_child_moves_up_only_when_smaller", {ins(0, 2), ins(1, 3), ins(2, 3), pop(0)}, {2, 1}, {2, 1}},
        HeapCase{"remove_then_sift_up_on_equal_f",
                 {ins(0, 1), ins(1, 1), ins(2, 1), ins(3, 1), ins(4, 1), rem(3)},
                 {2, 4, 1, 0},
                 {2, 0, 1, 4}},
        HeapCase{"remove_then_sift_down_on_greater_f",
                 {ins(0, 1), ins(1, 5), ins(2, 3), ins(3, 6), ins(4, 7), rem(1)},
                 {0, 3, 2, 4},
                 {0, 2, 3, 4}},
        HeapCase{"remove_the_last_node", {ins(0, 1), ins(1, 2), rem(1)}, {0}, {0}},
        HeapCase{"remove_the_first_node", {ins(0, 1), ins(1, 2), ins(2, 3), rem(0)}, {1, 2}, {1, 2}},
        HeapCase{"remove_an_absent_node_changes_nothing", {ins(0, 1), ins(1, 2), rem(5)}, {0, 1}, {0, 1}}),
    [](const ::testing::TestParamInfo<HeapCase>& info) { return std::string(info.param.name); });

} // namespace
