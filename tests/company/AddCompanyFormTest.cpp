/*
 * Checks the form that creates a child node in the company tree, first as plain state and then
 * through requests to a local test service. The plain tests build the form on a fresh container
 * with a made-up parent and read the level, limit and validation rules it derives. The service
 * tests open it under a node of the fixture's tree, run validate, and compare the request sent,
 * the signals emitted and the tree afterwards. The signal spies live in the fixture, so formUnder
 * has to run before a test reads closed or created.
 */
#include "company/CompanyFixture.h"

#include "controllers/company/AddCompanyForm.h"

#include <QSignalSpy>

namespace halix::test {

namespace {

// ---- sales model and limit rules (no request) ----

struct ModelCase
{
    // Becomes the test's suffix through the name generator of the suite, so GoogleTest needs it to
    // be unique within the table and made of letters, digits and underscores.
    const char* name;
    qint64 limitBefore;
    QList<qint64> models; // chosen in order
    qint64 limitAfter;
    // What the form displays as channel limit, which can differ from the limit it holds: with
    // model 3 and limit 7 the limit stays 7 while this reads 4.
    qint64 shownChannels;
};

class SalesModel : public testing::TestWithParam<ModelCase>
{
};

// Choosing model 4 keeps a limit of 16 but turns 1, 0 and 20 into 4. Going back to model 3 does
// not bring the old value back: starting at 1, the choices {4, 3} end at 4.
TEST_P(SalesModel, KeepsTheLimitAChannelChoice)
{
    state::Container container;
    AddCompanyForm form(container, TreeChild{QStringLiteral("c"), 3, QStringLiteral("Client")});
    form.setLimit(GetParam().limitBefore);
    for (qint64 model : GetParam().models)
        form.setSalesModel(model);
    EXPECT_EQ(form.limit(), GetParam().limitAfter);
    EXPECT_EQ(form.shownChannelLimit(), GetParam().shownChannels);
    // last() needs a non-empty list, so each case must choose at least one model.
    EXPECT_EQ(form.salesModel(), GetParam().models.last());
}

INSTANTIATE_TEST_SUITE_P(Table, SalesModel,
                         testing::Values(ModelCase{"users_limit_1_to_channels", 1, {4}, 4, 4},
                                         ModelCase{"users_limit_16_to_channels", 16, {4}, 16, 16},
                                         ModelCase{"users_limit_0_to_channels", 0, {4}, 4, 4},
                                         ModelCase{"users_limit_20_to_channels", 20, {4}, 4, 4},
                                         ModelCase{"back_to_users_keeps_the_limit", 16, {4, 3}, 16, 16},
                                         ModelCase{"one_to_channels_and_back", 1, {4, 3}, 4, 4},
                                         ModelCase{"users_keeps_any_limit", 7, {3}, 7, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddCompanyFormRules, WhatTheParentDecides)
{
    state::Container container;
    struct Row
    {
        qint64 parentLevel;
        bool site;
        qint64 newLevel;
    };
    // The new level is the parent's level plus one, and of these parents only the one at level 3
    // leads to a site. Model 3 and limit 1 are the starting values under all four.
    for (const Row row : {Row{0, false, 1}, Row{1, false, 2}, Row{2, false, 3}, Row{3, true, 4}}) {
        AddCompanyForm form(container, TreeChild{QStringLiteral("p"), row.parentLevel, QStringLiteral("P")});
        EXPECT_EQ(form.createsSite(), row.site) << row.parentLevel;
        EXPECT_EQ(form.newLevel(), row.newLevel);
        EXPECT_EQ(form.salesModel(), 3);
        EXPECT_EQ(form.limit(), 1);
        // Enter: in the label for company nodes; in the limit for sites with a label
        EXPECT_EQ(form.enterInLabelValidates(), !row.site);
        // The label is still empty here, which blocks validation for companies and sites alike.
        EXPECT_FALSE(form.canValidate());
        EXPECT_FALSE(form.enterInLimitValidates());
        form.setLabel(QStringLiteral("New"));
        EXPECT_TRUE(form.canValidate());
        EXPECT_EQ(form.enterInLimitValidates(), row.site);
    }
}

// ---- creation against the local service ----

class AddCompany : public CompanyTest
{
protected:
    // Attaches both spies before returning the form, so no signal of a later validate is missed.
    // The parent must exist in the tree, because the lookup result is dereferenced unchecked. A
    // second call replaces the spies, and the counts of an earlier form are lost.
    std::unique_ptr<AddCompanyForm> formUnder(const char* parent)
    {
        auto form = std::make_unique<AddCompanyForm>(container, *tree().find(QString::fromLatin1(parent)));
        closed = std::make_unique<QSignalSpy>(form.get(), &AddCompanyForm::closeRequested);
        created = std::make_unique<QSignalSpy>(form.get(), &AddCompanyForm::created);
        return form;
    }
    // Reads the first argument of the first created signal. An empty string means that nothing was
    // created.
    QString createdSandbox() const { return created->isEmpty() ? QString() : created->first().first().toString(); }

    std::unique_ptr<QSignalSpy> closed;
    std::unique_ptr<QSignalSpy> created;
};

TEST_F(AddCompany, UnderAResellerCreatesAClient)
{
    auto form = formUnder("sbx-reseller-seine");
    form->setLabel(QStringLiteral("Boulangerie"));
    runTask(form->validate(form->label(), form->createsSite(), form->salesModel(), form->limit()));

    const auto request = server.lastRequestTo(api("admin/createChild"));
    ASSERT_TRUE(request.has_value());
    // Only label and parent are posted for a company node; the model and limit handed to validate
    // stay out of the body.
    EXPECT_EQ(request->jsonBody(), json::Json({{"label", "Boulangerie"}, {"parent", "sbx-reseller-seine"}}));
    EXPECT_EQ(request->bearerToken(), token());
    EXPECT_EQ(closed->size(), 1);
    ASSERT_EQ(created->size(), 1);
    // Looking the node up by the sandbox from the signal ties the announced identifier to the tree
    // update.
    const auto node = tree().find(createdSandbox());
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->type, 3);
    EXPECT_EQ(node->label, QStringLiteral("Boulangerie"));
    // The new node's children are absent, which is distinct from an empty list.
    EXPECT_FALSE(node->children.has_value());
    EXPECT_EQ(tree().parentOf(createdSandbox())->sandbox, QStringLiteral("sbx-reseller-seine"));
    // the reseller keeps its client
    EXPECT_EQ(tree().find(QStringLiteral("sbx-reseller-seine"))->children->size(), 2);
    EXPECT_EQ(notifications.keys(), QStringList({"notifications.success.create"}));
}

// The fixture adds this reseller with null children, so the insertion has to create the list
// rather than append to one.
TEST_F(AddCompany, TheFirstChildGivesTheParentAListOfOne)
{
    auto form = formUnder("sbx-reseller-leaf");
    runTask(form->validate(QStringLiteral("Premier"), false, 3, 1));
    const auto leaf = tree().find(QStringLiteral("sbx-reseller-leaf"));
    ASSERT_TRUE(leaf->children.has_value());
    ASSERT_EQ(leaf->children->size(), 1);
    EXPECT_EQ(leaf->children->first().sandbox, createdSandbox());
}

struct SiteCase
{
    const char* name;
    QList<qint64> models;
    qint64 limit; // typed before the models are chosen
    json::Json body;
};

class AddSite : public AddCompany, public testing::WithParamInterface<SiteCase>
{
};

// The limit is set before the models so that the model choice can still adjust it: 1 followed by
// model 4 is posted as 4, while 16 is posted unchanged. With no model chosen, the starting model 3
// is sent and a limit of 0 goes out as 0.
TEST_P(AddSite, PostsIntegersUnderTheClient)
{
    auto form = formUnder("sbx-client-atelier");
    form->setLabel(QStringLiteral("Atelier Martin Brest"));
    form->setLimit(GetParam().limit);
    for (qint64 model : GetParam().models)
        form->setSalesModel(model);
    runTask(form->validate(form->label(), form->createsSite(), form->salesModel(), form->limit()));

    const auto request = server.lastRequestTo(api("admin/createNewPbx/sbx-client-atelier"));
    ASSERT_TRUE(request.has_value());
    const json::Json body = request->jsonBody();
    EXPECT_EQ(body, GetParam().body);
    // JSON equality compares numbers by value, so 4.0 would pass the comparison above; the type
    // needs its own check.
    EXPECT_TRUE(body["extension_limit"].is_number_integer());
    EXPECT_TRUE(body["pbx_type"].is_number_integer());
    const auto node = tree().find(createdSandbox());
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->type, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddSite,
    testing::Values(
        SiteCase{"users_at_once", {}, 1, {{"label", "Atelier Martin Brest"}, {"extension_limit", 1}, {"pbx_type", 3}}},
        SiteCase{"unlimited_users", {}, 0, {{"label", "Atelier Martin Brest"}, {"extension_limit", 0}, {"pbx_type", 3}}},
        SiteCase{"channels", {4}, 1, {{"label", "Atelier Martin Brest"}, {"extension_limit", 4}, {"pbx_type", 4}}},
        SiteCase{"channels_16", {4}, 16, {{"label", "Atelier Martin Brest"}, {"extension_limit", 16}, {"pbx_type", 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase
{
    const char* name;
    FakeResponse answer;
};

// The parameter comes in through WithParamInterface because AddCompany already brings the
// GoogleTest base class, which TestWithParam would add a second time.
class AddFailure : public AddCompany, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(AddFailure, ClosesOnceAndReportsOnce)
{
    server.respondOnce("POST", api("admin/createChild"), GetParam().answer);
    // A copy taken before the request, compared at the end to prove that a failed creation leaves
    // no partial node behind.
    const TreeChild before = tree().value();
    auto form = formUnder("sbx-provider-nord");
    runTask(form->validate(QStringLiteral("Nouveau"), false, 3, 1));

    EXPECT_EQ(closed->size(), 1);
    EXPECT_TRUE(created->isEmpty());
    EXPECT_EQ(notifications.keys(), QStringList({"notifications.error.create"}));
    EXPECT_TRUE(console.contains(QStringLiteral("AddCompanyDialog.validate error")));
    EXPECT_EQ(tree().value(), before);
}

// An error status is not the only failure: an answer without a sandbox, or with the number 12 in
// its place, must end the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, AddFailure,
    testing::Values(FailureCase{"refused", FakeResponse::error(500, QStringLiteral("down"))},
                    FailureCase{"no_sandbox", FakeResponse::json(json::Json({{"id", "x"}}))},
                    FailureCase{"sandbox_not_text", FakeResponse::json(json::Json({{"sandbox", 12}}))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddCompany, ASecondPressSendsNothing)
{
    // The delayed answer keeps the first request pending while the second validate runs.
    server.delay("POST", api("admin/createChild"), 200, 1);
    auto form = formUnder("sbx-provider-nord");
    form->setLabel(QStringLiteral("Double"));
    auto first = form->validate(form->label(), false, 3, 1);
    // The label is set, so it is the pending request that makes this false.
    EXPECT_FALSE(form->canValidate());
    runTask(form->validate(form->label(), false, 3, 1));
    ASSERT_TRUE(waitUntil([&] { return created->size() == 1; }));
    // Lets events still queued after the first success run, so that a second signal or
    // notification would show up in the counts.
    processEvents();

    EXPECT_EQ(server.requestsTo(api("admin/createChild")).size(), 1);
    EXPECT_EQ(closed->size(), 1);
    EXPECT_EQ(notifications.keys(), QStringList({"notifications.success.create"}));
}

} // namespace

} // namespace halix::test
