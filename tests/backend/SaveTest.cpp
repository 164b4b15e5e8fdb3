// Save and save-and-apply of the configuration document.
#include "BackendFixture.h"

#include "controllers/AccountConfigController.h"

using namespace halix;
using namespace halix::test;

namespace {

// `apply` picks the store's method and `path` the endpoint that this method must reach.
struct SaveCase
{
    const char* name;
    bool apply;
    const char* path;
};

std::ostream& operator<<(std::ostream& os, const SaveCase& c)
{
    return os << c.name;
}

class Save : public BackendTest, public testing::WithParamInterface<SaveCase>
{
protected:
    // The base class comes first, as the container and the server are used right after. A failed
    // ASSERT here keeps the test body from running, which reads the token of a signed-in site.
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn(sample::kSiteUser, sample::kSitePassword);
        ASSERT_TRUE(login().isSiteLoggedIn());
        // an edit: a changed copy of the whole document
        auto& store = container.get(accountConfigControllerProvider);
        // The edit is made on a copy, then set as a new value, so the document the store held
        // before is left as it was.
        auto edited = std::make_shared<models::AccountConfig>(*store.value());
        edited->context = QStringLiteral("edited-context");
        store.setValue(edited);
    }

    SaveFeedback save(const SaveCase& c)
    {
        auto& store = container.get(accountConfigControllerProvider);
        // Read at each call and handed over by value: if the server refuses it, the save itself
        // has to obtain the new one.
        const QString token = login().siteState()->token;
        return runTask(c.apply ? store.saveAndApply(token) : store.save(token));
    }
};

} // namespace

TEST_P(Save, PostsTheDocumentJsonAndReadsTheFeedback)
{
    // Taken after SetUp, so this is the edited document and the body must carry "edited-context".
    const auto before = container.get(accountConfigControllerProvider).value();
    const SaveFeedback feedback = save(GetParam());
    EXPECT_TRUE(feedback.isSuccess());

    const auto request = server.lastRequestTo(FakeOperator::apiPath(GetParam().path));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, json::dump(json::write(*before)));
    // The body is JSON but is sent as plain text.
    EXPECT_EQ(request->header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(request->bearerToken(), login().siteState()->token);
    // saving never changes the store
    EXPECT_EQ(container.get(accountConfigControllerProvider).value(), before);
    // Plain save must leave the count at 0, which tells the two endpoints apart on the server's
    // side.
    EXPECT_EQ(server.site(sample::kSiteSandbox).applyCount, GetParam().apply ? 1 : 0);
}

TEST_P(Save, RefusedWith401RefreshesAndSucceeds)
{
    // Kept before saving, since the refresh replaces the token in the site state.
    const QString oldToken = login().siteState()->token;
    // Only the first POST is refused; the repeat with the new token goes through.
    server.unauthorizedOnce("POST", FakeOperator::apiPath(GetParam().path));
    const SaveFeedback feedback = save(GetParam());
    EXPECT_TRUE(feedback.isSuccess());
    const auto saves = server.requestsTo(FakeOperator::apiPath(GetParam().path));
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[0].bearerToken(), oldToken);
    EXPECT_EQ(saves[1].bearerToken(), login().siteState()->token);
    EXPECT_NE(saves[1].bearerToken(), oldToken);
    // The repeat must carry the same document, not an empty or rebuilt body.
    EXPECT_EQ(saves[1].body, saves[0].body);
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath("public/refreshToken")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Save,
                         testing::Values(SaveCase{"save", false, "pbx/savePbxConfig"},
                                         SaveCase{"save_and_apply", true, "pbx/savePbxConfigAndApply"}),
                         [](const auto& info) { return std::string(info.param.name); });
