// The contact groups section holders.
#include "controllers/AccountConfigController.h"
#include "controllers/site/ContactGroupController.h"
#include "controllers/site/ContactGrpsController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::AccountConfig;
using models::ContactGroup;
using models::ContactGroupUser;

// Fills the context and a function key besides the groups, so that a write which disturbed another
// section would show in a comparison of whole documents.
std::shared_ptr<const AccountConfig> documentWithGroups(QList<ContactGroup> groups)
{
    auto doc = std::make_shared<AccountConfig>();
    doc->context = QStringLiteral("ctx");
    doc->contactGrps.listeGroupes = std::move(groups);
    doc->functionKeys = {{QStringLiteral("firmVM"), QStringLiteral("*97")}};
    return doc;
}

class ContactGroupsTest : public testing::Test
{
protected:
    AccountConfigController& store() { return container.get(accountConfigControllerProvider); }
    // Needs a document in the store, as the result is dereferenced. It hands out the shared
    // pointer itself, which lets a test tell the same document from an equal copy.
    std::shared_ptr<const AccountConfig> document() { return *store().get(); }

    state::Container container;
    const ContactGroup sales{QStringLiteral("sales"),
                             QStringLiteral("Ventes"),
                             {ContactGroupUser{QStringLiteral("user1"), QStringLiteral("rw")}}};
    const ContactGroup support{QStringLiteral("support"), QStringLiteral("Support"), {}};
};

TEST_F(ContactGroupsTest, TheListFollowsTheSection)
{
    auto& groups = container.get(contactGroupControllerProvider);
    // The handle is held until the test ends; the listener itself has nothing to do.
    const auto keep = groups.listen([] {});
    EXPECT_TRUE(groups.get().isEmpty()); // no document yet
    store().setValue(documentWithGroups({sales}));
    EXPECT_EQ(groups.get(), QList<ContactGroup>{sales});
    store().setValue(documentWithGroups({}));
    EXPECT_TRUE(groups.get().isEmpty());
}

TEST_F(ContactGroupsTest, WritingTheListReplacesOnlyTheSection)
{
    store().setValue(documentWithGroups({sales}));
    auto& groups = container.get(contactGroupControllerProvider);
    const auto keep = groups.listen([] {});
    const auto before = document();

    // The unchanged list leaves the document and every other section as they are.
    EXPECT_TRUE(groups.updateState({sales}));
    // This compares pointers: writing an equal list must keep the very same document object.
    EXPECT_EQ(document(), before);

    EXPECT_TRUE(groups.updateState({sales, support}));
    const auto after = document();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->contactGrps.listeGroupes, (QList<ContactGroup>{sales, support}));
    // The earlier document is still intact because a write puts a new object in the store. Copying
    // it and changing the groups alone gives the exact document expected, compared by value.
    AccountConfig expected = *before;
    expected.contactGrps.listeGroupes = {sales, support};
    EXPECT_EQ(*after, expected);
    // The holder of the enclosing section must show the same two groups.
    EXPECT_EQ(container.get(contactGrpsControllerProvider).get().listeGroupes.size(), 2);
}

TEST_F(ContactGroupsTest, WithoutADocumentNothingIsWritten)
{
    auto& groups = container.get(contactGroupControllerProvider);
    const auto keep = groups.listen([] {});
    // The refusal is reported by the return value, and no document is created to hold the list.
    EXPECT_FALSE(groups.updateState({sales}));
    EXPECT_FALSE(store().hasValue());
}

} // namespace
} // namespace halix::test
