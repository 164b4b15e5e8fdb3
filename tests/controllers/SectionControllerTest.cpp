/*
 * Checks two small state holders by counting their notifications. A section controller shows one
 * member of the shared account document and writes it back by putting a changed copy of the whole
 * document into the store; the store's change then comes back to the sections, and only those
 * whose part differs notify. The selection controller holds at most one key.
 */
#include "controllers/site/SectionController.h"
#include "controllers/selection/SelectionController.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

using UsersSection = SectionController<&models::AccountConfig::users>;
using GroupsSection = SectionController<&models::AccountConfig::groups>;
// Both controllers read the same store from the container, which is what lets the test see whether
// a write to one section disturbs the other.
const state::Provider<UsersSection> usersSectionProvider{
    .name = "usersSection", .create = [](state::Container& c) { return std::make_unique<UsersSection>(c); }};
const state::Provider<GroupsSection> groupsSectionProvider{
    .name = "groupsSection", .create = [](state::Container& c) { return std::make_unique<GroupsSection>(c); }};

models::User user(const QString& name)
{
    models::User u;
    u.username = name;
    return u;
}

TEST(SectionController, FollowsItsSectionAndWritesOneDocument)
{
    state::Container container;
    auto& store = container.get(accountConfigControllerProvider);
    auto& users = container.get(usersSectionProvider);
    auto& groups = container.get(groupsSectionProvider);
    // The counts are never reset, so each check includes the steps before it.
    int usersNotified = 0, groupsNotified = 0, storeNotified = 0;
    auto a = users.listen([&] { ++usersNotified; });
    auto b = groups.listen([&] { ++groupsNotified; });
    auto c = store.listen([&] { ++storeNotified; });

    // No document yet: an empty section, and nothing is written.
    EXPECT_TRUE(users.get().allUsers.isEmpty());
    // Without a document there is nothing to write into, so the update reports false.
    EXPECT_FALSE(users.updateState({{user("User1")}}));
    EXPECT_EQ(storeNotified, 0);

    auto document = std::make_shared<models::AccountConfig>();
    document->users.allUsers = {user("User1")};
    store.setValue(document);
    EXPECT_EQ(usersNotified, 1);
    EXPECT_EQ(groupsNotified, 0) << "an unchanged section stays quiet";

    ASSERT_TRUE(users.updateState({{user("User1"), user("User2")}}));
    // One notification from setValue() above and one from this update.
    EXPECT_EQ(storeNotified, 2);
    EXPECT_EQ(usersNotified, 2);
    EXPECT_EQ(groupsNotified, 0);
    EXPECT_EQ((*store.get())->users.allUsers.size(), 2);
    EXPECT_EQ(document->users.allUsers.size(), 1) << "the earlier document is never changed";

    // Writing the section as it is sets no new document.
    EXPECT_TRUE(users.updateState(users.get()));
    EXPECT_EQ(storeNotified, 2);
}

TEST(SelectionController, HoldsAKeyAndToggles)
{
    SelectionController<QString> selection;
    int notified = 0;
    auto s = selection.listen([&] { ++notified; });
    EXPECT_FALSE(selection.hasSelection());
    selection.toggle("User1");
    EXPECT_TRUE(selection.isSelected("User1"));
    selection.select("User1");
    EXPECT_EQ(notified, 1) << "selecting the same key again changes nothing";
    selection.toggle("User1");
    EXPECT_FALSE(selection.hasSelection());
    selection.toggle("User2");
    selection.toggle("User3");
    EXPECT_TRUE(selection.isSelected("User3"));
    selection.resetSelection();
    EXPECT_FALSE(selection.hasSelection());
    // The five are User1 on, User1 off, User2 on, the move to User3 and the reset. Moving to
    // another key is one change, not a removal followed by a selection.
    EXPECT_EQ(notified, 5);
}

} // namespace
} // namespace halix
