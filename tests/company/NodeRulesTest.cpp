/*
 * Pins down by example the rules TreeNodeRules gives the company tree: which actions a node
 * allows, which translation keys name a level or a column, how users add up, which channel limits
 * are offered and what the credentials switch clears. Two of the rules run as tables, where each
 * row is one parameter struct passed to a TEST_P body and its name becomes the test's suffix. The
 * tests share nothing that changes, so they can run in any order.
 */
#include "support/QtPrinters.h"

#include "utils/tree/TreeNodeRules.h"

#include <gtest/gtest.h>

namespace halix::test {

namespace {

// ---- what the page allows ----

struct ActionCase
{
    const char* name;
    // Levels run from 0 to 4: admin, provider, reseller, client, site.
    qint64 level;
    // An absent list and an empty one are different inputs; the reseller and client rows expect
    // both to allow deletion.
    std::optional<QList<TreeChild>> children;
    // Ends up in TreeChildData::type, not in the node itself.
    qint64 salesModel;
    bool add;
    bool remove;
    bool save;
    bool access;
};

class NodeActions : public testing::TestWithParam<ActionCase>
{
};

TEST_P(NodeActions, FollowTheLevelTheChildrenAndTheSalesModel)
{
    const TreeChild node{QStringLiteral("n"), GetParam().level, QStringLiteral("N"), GetParam().children};
    TreeChildData data;
    data.type = GetParam().salesModel;
    // Add and delete are decided from the node alone. Save and access also take the data, because
    // a site's answer depends on its type: level 4 with type 3 gives both, with type 1 only save.
    EXPECT_EQ(TreeNodeRules::isAddActionEnabled(node), GetParam().add);
    EXPECT_EQ(TreeNodeRules::isDeleteActionEnabled(node), GetParam().remove);
    EXPECT_EQ(TreeNodeRules::isSaveEnabled(node, data), GetParam().save);
    EXPECT_EQ(TreeNodeRules::canAccessPbx(node, data), GetParam().access);
}

const QList<TreeChild> kOneChild{TreeChild{QStringLiteral("c"), 4, QStringLiteral("C")}};

// Type 5 appears at every level: levels 0 to 3 can still be saved with it, a site cannot. Names
// must be unique and made of letters, digits and underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeActions,
    testing::Values(ActionCase{"admin", 0, std::nullopt, 5, true, false, true, false},
                    ActionCase{"provider_with_children", 1, kOneChild, 5, true, false, true, false},
                    ActionCase{"reseller_with_empty_list", 2, QList<TreeChild>{}, 5, true, true, true, false},
                    ActionCase{"client_without_list", 3, std::nullopt, 5, true, true, true, false},
                    ActionCase{"site_default", 4, std::nullopt, 5, false, true, false, true},
                    ActionCase{"site_out_of_range", 4, std::nullopt, 9, false, true, false, true},
                    ActionCase{"site_v2_users", 4, std::nullopt, 3, false, true, true, true},
                    ActionCase{"site_v2_channels", 4, std::nullopt, 4, false, true, true, true},
                    ActionCase{"site_v1_users", 4, std::nullopt, 1, false, true, true, false},
                    ActionCase{"site_v1_channels", 4, std::nullopt, 2, false, true, true, false},
                    ActionCase{"site_api", 4, std::nullopt, 0, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeNodeRules, NothingSelectedAddsNothing)
{
    EXPECT_FALSE(TreeNodeRules::isAddActionEnabled(std::nullopt));
}

TEST(TreeNodeRules, LevelKeysNameEachLevelAndNothingElse)
{
    // The values -1 and 5 lie just outside the two ends of the valid range, 40 far outside it.
    const struct
    {
        qint64 level;
        const char* key;
    } cases[] = {{-1, "shared.no_data"}, {0, "tree.admin"}, {1, "tree.provider"},  {2, "tree.reseller"},
                 {3, "tree.client"},     {4, "tree.site"},  {5, "shared.no_data"}, {40, "shared.no_data"}};
    for (const auto& c : cases)
        EXPECT_EQ(TreeNodeRules::levelKey(c.level), QString::fromLatin1(c.key)) << c.level;
}

// The label names the level below the selected one, so level 1 gives resellers. A site has nothing
// below it and keeps the sites label.
TEST(TreeNodeRules, ColumnLabelFollowsTheSelectedLevel)
{
    const TreeChild root{QStringLiteral("r"), 0, QStringLiteral("R")};
    const auto at = [](qint64 level) {
        return std::optional<TreeChild>(TreeChild{QStringLiteral("n"), level, QStringLiteral("N")});
    };
    EXPECT_EQ(TreeNodeRules::columnLabelKey(std::nullopt, root), QStringLiteral("tree.providers"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(0), root), QStringLiteral("tree.providers"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(1), root), QStringLiteral("tree.resellers"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(2), root), QStringLiteral("tree.clients"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(3), root), QStringLiteral("tree.sites"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(4), root), QStringLiteral("tree.sites"));
    EXPECT_EQ(TreeNodeRules::columnLabelKey(at(7), root), QStringLiteral("shared.no_data"));
    // With nothing selected the root's own level decides: a root at level 3 gives sites, where the
    // level 0 root gave providers.
    const TreeChild clientRoot{QStringLiteral("r"), 3, QStringLiteral("R")};
    EXPECT_EQ(TreeNodeRules::columnLabelKey(std::nullopt, clientRoot), QStringLiteral("tree.sites"));
}

TEST(TreeNodeRules, UsersSumTheNodeAndEverythingBelowWithACount)
{
    // The last value is the node's own user count. The client's sum is 2 + 3 + 0 + 5 = 10, a
    // missing count adding nothing.
    TreeChild site1{QStringLiteral("s1"), 4, QStringLiteral("S1"), std::nullopt, 3};
    TreeChild site2{QStringLiteral("s2"), 4, QStringLiteral("S2")}; // no count
    TreeChild site3{QStringLiteral("s3"), 4, QStringLiteral("S3"), std::nullopt, 5};
    TreeChild client{QStringLiteral("c"), 3, QStringLiteral("C"), QList<TreeChild>{site1, site2, site3}, 2};
    EXPECT_EQ(TreeNodeRules::usersSum(client), 10);
    EXPECT_EQ(TreeNodeRules::usersSum(site2), 0);
}

struct ChannelCase
{
    const char* name;
    std::optional<qint64> maxUsers;
    QList<qint64> choices;
    // The limit displayed for maxUsers; it is also the first entry of choices in each row.
    qint64 shown;
};

class ChannelChoices : public testing::TestWithParam<ChannelCase>
{
};

TEST_P(ChannelChoices, OfferNoLimitBelowTheCurrentOne)
{
    EXPECT_EQ(TreeNodeRules::channelChoices(GetParam().maxUsers), GetParam().choices);
    EXPECT_EQ(TreeNodeRules::channelLimit(GetParam().maxUsers), GetParam().shown);
}

// The usual steps are 4, 8, 16, 24 and 32, and those below the current limit are dropped. A limit
// that is not a step goes in front: 6 drops 4 and gives 6, 8, 16, 24, 32, while 48 is above them
// all and stands alone.
INSTANTIATE_TEST_SUITE_P(Table, ChannelChoices,
                         testing::Values(ChannelCase{"absent", std::nullopt, {4, 8, 16, 24, 32}, 4},
                                         ChannelCase{"sixteen", 16, {16, 24, 32}, 16},
                                         ChannelCase{"thirty_two", 32, {32}, 32},
                                         ChannelCase{"six_is_its_own_entry", 6, {6, 8, 16, 24, 32}, 6},
                                         ChannelCase{"forty_eight_is_its_own_entry", 48, {48}, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeNodeRules, UseCredentialsOffThenOnLeavesNoCredentials)
{
    TreeChildTrunk trunk;
    trunk.active = true;
    trunk.useCredentials = true;
    trunk.username = QStringLiteral("user");
    trunk.password = QStringLiteral("secret");
    trunk.registered = true;
    trunk.codec = QStringLiteral("alaw");

    // The second call must start from the result of the first; starting from trunk again would
    // find the credentials still there.
    const TreeChildTrunk off = TreeNodeRules::withUseCredentials(trunk, false);
    const TreeChildTrunk on = TreeNodeRules::withUseCredentials(off, true);
    EXPECT_TRUE(on.useCredentials);
    EXPECT_FALSE(on.username.has_value());
    EXPECT_FALSE(on.password.has_value());
    // The registered flag is lost along with the credentials, while the codec, which has nothing
    // to do with them, survives the round trip.
    EXPECT_FALSE(on.registered);
    EXPECT_EQ(on.codec, QStringLiteral("alaw"));
    // switching on keeps what is there
    EXPECT_EQ(TreeNodeRules::withUseCredentials(trunk, true), trunk);
}

} // namespace

} // namespace halix::test
