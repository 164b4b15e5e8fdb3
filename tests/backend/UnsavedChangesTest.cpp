// The unsaved-edits flag of the configuration store and the "save, discard or stay" guard.
#include "BackendFixture.h"

#include "controllers/AccountConfigController.h"
#include "controllers/UnsavedChangesController.h"
#include "support/ScriptedUnsavedDialog.h"

using namespace halix;
using namespace halix::test;

namespace {

// Signs in to a fake site, edits the configuration held by the store, and checks the store's
// unsaved flag against the document last loaded or accepted by the server. The flag tests use the
// fixture directly; UnsavedGuard adds a table of dialog answers run through confirmLeave. Sign-in
// has to succeed first, because edit() dereferences the document it loads.
class UnsavedChanges : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn(sample::kSiteUser, sample::kSitePassword);
        // A fatal failure in SetUp keeps the test body from running without a loaded document.
        ASSERT_TRUE(login().isSiteLoggedIn());
    }
    AccountConfigController& store() { return container.get(accountConfigControllerProvider); }
    void edit(const QString& context)
    {
        // The held document is copied and replaced, not changed in place, so a test that kept the
        // earlier one can still return to its context.
        auto edited = std::make_shared<models::AccountConfig>(*store().value());
        edited->context = context;
        store().setValue(edited);
    }
    FakeSite& site() { return server.site(QString::fromLatin1(sample::kSiteSandbox)); }
};

} // namespace

TEST_F(UnsavedChanges, FlagFollowsTheDocumentLastLoadedOrSaved)
{
    const auto loaded = store().value();
    EXPECT_FALSE(store().hasUnsavedChanges());
    edit(QStringLiteral("edited"));
    EXPECT_TRUE(store().hasUnsavedChanges());
    edit(loaded->context); // back to what was loaded: equal, though another object
    EXPECT_FALSE(store().hasUnsavedChanges());
    edit(QStringLiteral("edited"));

    // Counting starts after the last edit, so that edit's own notification cannot satisfy the
    // check below.
    int notified = 0;
    auto subscription = store().listen([&] { ++notified; });
    runTask(store().save(login().siteState()->token));
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_GE(notified, 1); // the menu learns that the flag changed

    // a refused save keeps the flag
    edit(QStringLiteral("again"));
    // The refusal sits in the body's result field, unlike the plain-text 500 of the guard's
    // save_refused case.
    server.respondOnce("POST", FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")),
                       FakeResponse::json(json::Json{{"result", 500}, {"message", "ko"}}));
    runTask(store().save(login().siteState()->token));
    EXPECT_TRUE(store().hasUnsavedChanges());
}

TEST_F(UnsavedChanges, EditsMadeWhileASaveIsInFlightStayUnsaved)
{
    edit(QStringLiteral("sent"));
    server.delay("POST", FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")), 200);
    auto outcome = std::make_shared<test::detail::TaskOutcome<SaveFeedback>>();
    // Starts the save without waiting for its end, as runTask would, which leaves room for an edit
    // meanwhile.
    test::detail::capture(store().save(login().siteState()->token), outcome);
    // The request must have reached the server before the next edit, or that edit could be the one
    // sent.
    ASSERT_TRUE(server.waitForRequests(FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig"))));
    edit(QStringLiteral("after the send"));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_FALSE(outcome->error);
    EXPECT_TRUE(store().hasUnsavedChanges());
    edit(QStringLiteral("sent")); // what the save stored
    EXPECT_FALSE(store().hasUnsavedChanges());
}

struct GuardCase
{
    const char* name;
    UnsavedChoice choice;
    bool edited;
    bool saveRefused;
    bool proceeds;
    // Counts what the site stored, not what was attempted: a refused save gives 0.
    int saves;
    bool unsavedAfter;
};

class UnsavedGuard : public UnsavedChanges, public testing::WithParamInterface<GuardCase>
{
};

TEST_P(UnsavedGuard, AsksOnlyWithEditsAndActsOnTheAnswer)
{
    const GuardCase& c = GetParam();
    auto dialog = std::make_shared<ScriptedUnsavedDialog>(c.choice);
    container.get(unsavedChangesControllerProvider).set(dialog);
    if (c.edited)
        edit(QStringLiteral("edited"));
    if (c.saveRefused)
        server.respondOnce("POST", FakeOperator::apiPath(QStringLiteral("pbx/savePbxConfig")),
                           FakeResponse::text(500, "boom"));
    const int savesBefore = site().saveCount;
    const bool proceeds = runTask(container.get(unsavedChangesControllerProvider).confirmLeave());
    EXPECT_EQ(proceeds, c.proceeds);
    EXPECT_EQ(dialog->asked, c.edited ? 1 : 0);
    EXPECT_EQ(site().saveCount - savesBefore, c.saves);
    EXPECT_EQ(store().hasUnsavedChanges(), c.unsavedAfter);
}

// In no_edits the scripted answer is stay, yet leaving proceeds, which shows the dialog was not
// consulted. Discard proceeds with the flag still up: the guard lets the user leave but does not
// restore the document.
INSTANTIATE_TEST_SUITE_P(Table, UnsavedGuard,
                         testing::Values(GuardCase{"no_edits", UnsavedChoice::stay, false, false, true, 0, false},
                                         GuardCase{"save", UnsavedChoice::save, true, false, true, 1, false},
                                         GuardCase{"save_refused", UnsavedChoice::save, true, true, false, 0, true},
                                         GuardCase{"discard", UnsavedChoice::discard, true, false, true, 0, true},
                                         GuardCase{"stay", UnsavedChoice::stay, true, false, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });
