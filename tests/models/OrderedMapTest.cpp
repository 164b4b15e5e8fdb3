// The ordered map keeps entry order and answers lookups the same below and above the size
// where it starts indexing its keys.
#include "models/json/OrderedMap.h"

#include <gtest/gtest.h>

using halix::json::OrderedMap;

namespace {

QString key(int i)
{
    return QStringLiteral("k%1").arg(i);
}

OrderedMap<int> filled(int count)
{
    OrderedMap<int> map;
    for (int i = 0; i < count; ++i)
        map.insert(key(i), i);
    return map;
}

} // namespace

class OrderedMapSizes : public ::testing::TestWithParam<int>
{};

TEST_P(OrderedMapSizes, InsertReplaceRemoveKeepOrderAndLookups)
{
    const int count = GetParam();
    OrderedMap<int> map = filled(count);

    // replacing a value keeps its place
    map.insert(key(1), 100);
    EXPECT_EQ(map.size(), count);
    EXPECT_EQ(map.entries()[1].first, key(1));
    EXPECT_EQ(map.value(key(1)), 100);

    // removing shifts the later entries, and each is still found where it now stands
    ASSERT_TRUE(map.remove(key(0)));
    EXPECT_FALSE(map.remove(key(0)));
    EXPECT_FALSE(map.contains(key(0)));
    ASSERT_EQ(map.size(), count - 1);
    for (int i = 1; i < count; ++i) {
        EXPECT_EQ(map.entries()[i - 1].first, key(i));
        EXPECT_EQ(map.value(key(i)), i == 1 ? 100 : i);
    }

    // a key added after a removal is appended and found
    map.insert(key(0), -1);
    EXPECT_EQ(map.entries().last().first, key(0));
    EXPECT_EQ(map.value(key(0)), -1);
    map.insert(key(0), -2);
    EXPECT_EQ(map.size(), count);
    EXPECT_EQ(map.value(key(0)), -2);
}

TEST_P(OrderedMapSizes, EqualityComparesEntriesInOrder)
{
    const int count = GetParam();
    OrderedMap<int> a = filled(count);
    OrderedMap<int> b = filled(count);
    EXPECT_EQ(a, b);
    // the same entries, one removed and added again at the end: another order
    b.remove(key(0));
    b.insert(key(0), 0);
    EXPECT_NE(a, b);
    a.remove(key(0));
    a.insert(key(0), 0);
    EXPECT_EQ(a, b);
}

// Below, at and above the index bound, and shrinking back across it.
INSTANTIATE_TEST_SUITE_P(Table, OrderedMapSizes,
                         ::testing::Values(2, OrderedMap<int>::kIndexFrom, OrderedMap<int>::kIndexFrom + 1, 500));

TEST(OrderedMap, ShrinkingBelowTheIndexBoundStillFindsEveryKey)
{
    OrderedMap<int> map = filled(OrderedMap<int>::kIndexFrom + 3);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(map.remove(key(i)));
    for (int i = 10; i < OrderedMap<int>::kIndexFrom + 3; ++i)
        EXPECT_EQ(map.value(key(i)), i);
    map.insert(key(3), 3);
    EXPECT_EQ(map.entries().last().first, key(3));
    EXPECT_TRUE(map.contains(key(3)));
}
