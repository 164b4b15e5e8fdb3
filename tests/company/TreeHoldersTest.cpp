/*
 * Drives the holders behind the company tree against a fake server and checks what each request
 * and answer does to them: the details of the selected node, the tree, the logos and the trunk
 * status. A typical test selects a node, which loads its details, changes them in memory with
 * edit(), runs a task and then compares the recorded request with the value the holder now keeps.
 * Scripted, delayed and refused answers are set up before the call they are meant for, because
 * they apply to requests that arrive afterwards. Tests of overlapping work keep one task waiting
 * on a delayed answer while a second action finishes.
 */
#include "company/CompanyFixture.h"

#include "controllers/company/TreeChildImagesController.h"
#include "controllers/company/TreeTrunkStatusController.h"

namespace halix::test {

namespace {

// ---- save by level ----

struct SaveCase
{
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* sandbox;
    // Relative to the API root; the test passes it through api() before looking up the request.
    const char* path;
    bool fullDetails; // the whole details, else {"label"} alone
};

// TEST_P needs a fixture that also carries the parameter, so the empty class joins the two bases.
// The other tables below do the same.
class SaveByLevel : public CompanyTest, public testing::WithParamInterface<SaveCase>
{
};

// The level of the node decides both the path and the body of the save, so one run per level
// checks the pair together with the state left on both sides.
TEST_P(SaveByLevel, SendsTheRequestOfTheLevelAndClearsTheMark)
{
    const QString sandbox = QString::fromLatin1(GetParam().sandbox);
    select(sandbox);
    edit([](TreeChildData& d) { d.label = QStringLiteral("Renamed"); });
    // A copy taken after the edit and before the save: it is the reference for the full body, and
    // the held details change again once the save clears their mark.
    const TreeChildData edited = *data().get();

    const auto sent = runTask(data().saveTreeData());

    // The result is empty when there was nothing to save, so a value here shows that a save really
    // took place.
    ASSERT_TRUE(sent.has_value());
    const auto request = server.lastRequestTo(api(QString::fromLatin1(GetParam().path)));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->bearerToken(), token());
    // For the provider and the site the body must equal all the edited details; for the admin,
    // reseller and client it must hold the label and no other key, since the comparison is on the
    // whole JSON value.
    if (GetParam().fullDetails)
        EXPECT_EQ(request->jsonBody(), edited.toJson());
    else
        EXPECT_EQ(request->jsonBody(), json::Json({{"label", "Renamed"}}));
    // The mark goes but the edit stays: the saved label remains in the held details and is also
    // what the server now has for the node.
    EXPECT_FALSE(data().get()->hasChanged);
    EXPECT_EQ(data().get()->label, QStringLiteral("Renamed"));
    EXPECT_EQ(server.findTreeNode(sandbox)->value("label", std::string()), "Renamed");
}

// Three levels share admin/setLabel, while the provider and the site each have a path of their
// own. The site row, for example, expects a POST to admin/setPbxParams/sbx-site-paris with the
// full details.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveByLevel,
    testing::Values(SaveCase{"admin", "sbx-admin", "admin/setLabel/sbx-admin", false},
                    SaveCase{"provider", "sbx-provider-nord", "admin/setOperatorParams/sbx-provider-nord", true},
                    SaveCase{"reseller", "sbx-reseller-seine", "admin/setLabel/sbx-reseller-seine", false},
                    SaveCase{"client", "sbx-client-atelier", "admin/setLabel/sbx-client-atelier", false},
                    SaveCase{"site", "sbx-site-paris", "admin/setPbxParams/sbx-site-paris", true}),
    [](const auto& info) { return std::string(info.param.name); });

// No node is selected first, so no details are held. The save then gives an empty result instead
// of failing, and the request count stays as it was.
TEST_F(CompanyTest, SavingWithNothingHeldSendsNothing)
{
    const qsizetype before = server.requests().size();
    EXPECT_FALSE(runTask(data().saveTreeData()).has_value());
    EXPECT_EQ(server.requests().size(), before);
}

// The mark is what tells the user's edits from saved ones, so a 500 answer must leave both the
// mark and the edited value, here 199, in place for another try.
TEST_F(CompanyTest, AFailedSaveKeepsTheEditsMarked)
{
    select(QStringLiteral("sbx-site-paris"));
    edit([](TreeChildData& d) { d.plageMax = 199; });
    // Answers a single request, and has to be in place before the save starts.
    server.respondOnce("POST", api("admin/setPbxParams/sbx-site-paris"), FakeResponse::error(500, "down"));

    EXPECT_TRUE(failureOf(data().saveTreeData()).has_value());
    EXPECT_TRUE(data().get()->hasChanged);
    EXPECT_EQ(data().get()->plageMax, 199);
}

// An edit made while the save is on its way stays marked; without one the mark goes.
struct EditDuringSaveCase
{
    const char* name;
    bool editMeanwhile;
};

// Runs the same overlap twice, with and without a second edit, so that the mark is shown to depend
// on that edit alone.
class EditDuringSave : public CompanyTest, public testing::WithParamInterface<EditDuringSaveCase>
{
};

TEST_P(EditDuringSave, KeepsTheMarkOnlyForNewEdits)
{
    select(QStringLiteral("sbx-client-atelier"));
    edit([](TreeChildData& d) { d.label = QStringLiteral("First"); });
    // Holds the answer back, which leaves a stretch of time where the request has arrived but the
    // save has not finished.
    server.delay("POST", api("admin/setLabel/sbx-client-atelier"), 300);

    // A QCoro task starts running when it is called, not when it is awaited, so the save is
    // already under way after this line.
    auto saving = data().saveTreeData();
    // The outer optional says whether the task has finished, the inner one is its own result. With
    // a single optional, an unfinished save would look the same as one that gave nothing.
    std::optional<std::optional<TreeChildData>> sent;
    // The task and the pointer are parameters, not captures: parameters are moved into the
    // coroutine frame and live as long as it does.
    auto waiting = [](QCoro::Task<std::optional<TreeChildData>> task,
                      std::optional<std::optional<TreeChildData>>* out) -> QCoro::Task<> {
        *out = co_await std::move(task);
    };
    auto run = waiting(std::move(saving), &sent);
    // The second edit must come after the request has reached the server; made earlier, it could
    // still have found its way into the body.
    ASSERT_TRUE(server.waitForRequests(api("admin/setLabel/sbx-client-atelier")));
    if (GetParam().editMeanwhile)
        edit([](TreeChildData& d) { d.label = QStringLiteral("Second"); });
    ASSERT_TRUE(waitUntil([&] { return sent.has_value(); }));

    // The body is "First" in both runs, so the later edit was not sent.
    EXPECT_EQ(server.lastRequestTo(api("admin/setLabel/sbx-client-atelier"))->jsonBody(),
              json::Json({{"label", "First"}}));
    // With the second edit the details hold "Second" and stay marked, as the server knows only
    // "First". Without it they hold "First" and the mark is gone.
    EXPECT_EQ(data().get()->hasChanged, GetParam().editMeanwhile);
    EXPECT_EQ(data().get()->label, GetParam().editMeanwhile ? QStringLiteral("Second") : QStringLiteral("First"));
}

INSTANTIATE_TEST_SUITE_P(Table, EditDuringSave,
                         testing::Values(EditDuringSaveCase{"no_edit", false}, EditDuringSaveCase{"edit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- load ----

TEST_F(CompanyTest, LoadingASiteAsksForDetailsOptionsAndNumbersInOrder)
{
    // Requests made before this point are left out of the comparison.
    const qsizetype before = server.requests().size();
    const TreeChildData loaded = select(QStringLiteral("sbx-site-paris"));

    // The list comparison is by position, so it fixes the order of the three requests as well as
    // their number.
    EXPECT_EQ(pathsSince(before), QStringList({"GET " + api("admin/getPbxParams/sbx-site-paris"),
                                               "GET " + api("admin/getAvailableOptions/sbx-site-paris"),
                                               "GET " + api("admin/getPbxSdas/sbx-site-paris")}));
    EXPECT_EQ(loaded.sandbox, QStringLiteral("sbx-site-paris"));
    EXPECT_EQ(loaded.login, QStringLiteral("paris-admin"));
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(loaded.trunk.has_value());
    EXPECT_EQ(loaded.trunk->domain, QStringLiteral("sip.trunk.example"));
    // every option value made text
    EXPECT_EQ(loaded.availableOptions,
              json::OrderedTextMap({{"CallRecord", "500"}, {"ai", "true"}, {"premium_softphone", "2"}}));
    EXPECT_EQ(loaded.sdas, QStringList({"0140000001", "0140000002", "0140000003", "0140000010", "0140000020"}));
    EXPECT_FALSE(loaded.hasChanged);
    // The value the load returns and the value the holder keeps must be the same.
    EXPECT_EQ(data().get(), loaded);
}

TEST_F(CompanyTest, LoadingAnotherNodeAsksForItsDetailsOnly)
{
    const qsizetype before = server.requests().size();
    const TreeChildData loaded = select(QStringLiteral("sbx-provider-nord"));

    EXPECT_EQ(pathsSince(before), QStringList({"GET " + api("admin/getPbxParams/sbx-provider-nord")}));
    // For a provider the available options are absent, which differs from a site whose list of
    // options is empty.
    EXPECT_FALSE(loaded.availableOptions.has_value());
    EXPECT_TRUE(loaded.sdas.isEmpty());
    EXPECT_EQ(loaded.options, json::OrderedTextMap({{"ai", "yes"}, {"premium_softphone", "false"}}));
}

// The numbers answer: missing, null or empty gives no numbers; a bad one fails the load and
// the details held before stay.
struct NumbersCase
{
    const char* name;
    // The raw body of the answer, sent as it stands so that badly shaped JSON can be tried too.
    const char* answer;
    std::optional<QStringList> sdas; // none: the load fails
};

class NumbersAnswer : public CompanyTest, public testing::WithParamInterface<NumbersCase>
{
};

// Each row answers the numbers request of a second load; the first load is left to succeed.
TEST_P(NumbersAnswer, IsReadOrRefused)
{
    // Gives the holder details to keep. It must run before the answer is scripted, or it would use
    // that answer up itself.
    const TreeChildData before = select(QStringLiteral("sbx-site-lyon"));
    server.respondOnce("GET", api("admin/getPbxSdas/sbx-site-lyon"),
                       FakeResponse::text(200, GetParam().answer, "application/json"));

    const auto failure = failureOf(data().loadData(QStringLiteral("sbx-site-lyon"), true));

    if (GetParam().sdas) {
        // The streamed text is evaluated only when the expectation fails, which is when failure
        // holds a value.
        EXPECT_FALSE(failure.has_value()) << failure->toStdString();
        EXPECT_EQ(data().get()->sdas, *GetParam().sdas);
    } else {
        EXPECT_TRUE(failure.has_value());
        // The whole of the details is compared: a bad numbers answer must not leave new details
        // beside old numbers.
        EXPECT_EQ(data().get(), before);
    }
}

// An empty list means a successful load without numbers, nullopt a failed one. In "two" the
// unknown key x is ignored and the result is 01, 02; in "number_not_text" the JSON number 1 is
// refused, not turned into the text "1".
INSTANTIATE_TEST_SUITE_P(
    Table, NumbersAnswer,
    testing::Values(NumbersCase{"absent", "{}", QStringList()},
                    NumbersCase{"null", "{\"numbers\": null}", QStringList()},
                    NumbersCase{"empty", "{\"numbers\": []}", QStringList()},
                    NumbersCase{"two", "{\"numbers\": [{\"number\": \"01\"}, {\"number\": \"02\", \"x\": 1}]}",
                                QStringList({"01", "02"})},
                    NumbersCase{"number_not_text", "{\"numbers\": [{\"number\": 1}]}", std::nullopt},
                    NumbersCase{"element_without_number", "{\"numbers\": [{}]}", std::nullopt},
                    NumbersCase{"not_a_list", "{\"numbers\": \"01\"}", std::nullopt},
                    NumbersCase{"not_an_object", "[]", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanyTest, OptionsWithoutAnObjectFailTheLoad)
{
    const TreeChildData before = select(QStringLiteral("sbx-site-lyon"));
    // An array where an object is expected. It is scripted after the first load, which supplies
    // the details that must survive.
    server.respondOnce("GET", api("admin/getAvailableOptions/sbx-site-lyon"),
                       FakeResponse::json(json::Json({{"options", json::Json::array()}})));
    EXPECT_TRUE(failureOf(data().loadData(QStringLiteral("sbx-site-lyon"), true)).has_value());
    EXPECT_EQ(data().get(), before);
}

TEST_F(CompanyTest, AStaleLoadIsDropped)
{
    // A is slow; B is selected and loaded meanwhile: A's answer must not replace B's.
    server.delay("GET", api("admin/getPbxParams/sbx-reseller-seine"), 300, 1);
    // Only moves the selection. The select() helper would also load the node and wait for it,
    // leaving nothing to overlap.
    selection().select(QStringLiteral("sbx-reseller-seine"));
    std::optional<TreeChildData> a;
    auto keep = [](QCoro::Task<TreeChildData> task, std::optional<TreeChildData>* out) -> QCoro::Task<> {
        *out = co_await std::move(task);
    };
    // Starts the slow load and leaves it waiting for its answer while the next line selects and
    // loads the other node.
    auto run = keep(data().loadData(QStringLiteral("sbx-reseller-seine"), false), &a);
    select(QStringLiteral("sbx-client-atelier"));
    // Waits for the late answer to come in; without this the checks below could pass before it had
    // a chance to overwrite anything.
    ASSERT_TRUE(waitUntil([&] { return a.has_value(); }));

    EXPECT_EQ(data().get()->sandbox, QStringLiteral("sbx-client-atelier"));
    EXPECT_EQ(data().get()->label, QStringLiteral("Atelier Martin"));
}

// Three nodes are involved so that each outcome can be told apart: the client is held, the admin
// is selected and the reseller is loaded. The reseller's answer matches no selection and the
// client's details stay.
TEST_F(CompanyTest, ALoadForANodeNoLongerSelectedIsDropped)
{
    select(QStringLiteral("sbx-client-atelier"));
    selection().select(QStringLiteral("sbx-admin"));
    runTask(data().loadData(QStringLiteral("sbx-reseller-seine"), false));
    EXPECT_EQ(data().get()->sandbox, QStringLiteral("sbx-client-atelier"));
}

// The caller sees an ordinary load: after the refusal the token is replaced and the request
// repeated, and the last request carries the new token.
TEST_F(CompanyTest, ARefusedTokenIsRefreshedOnce)
{
    server.unauthorizedOnce("GET", api("admin/getPbxParams/sbx-client-atelier"));
    const QString before = token();
    EXPECT_EQ(select(QStringLiteral("sbx-client-atelier")).label, QStringLiteral("Atelier Martin"));
    EXPECT_NE(token(), before);
    EXPECT_EQ(server.lastRequestTo(api("admin/getPbxParams/sbx-client-atelier"))->bearerToken(), token());
}

// The sandbox contains a slash and a space. Encoded as one segment it reads a%2Fb%20c; a bare
// slash would split it into two segments and address another path.
TEST_F(CompanyTest, ASandboxGoesIntoEveryPathAsOneEncodedSegment)
{
    const qsizetype before = server.requests().size();
    select(QStringLiteral("a/b c"));
    edit([](TreeChildData& d) { d.label = QStringLiteral("Tours"); });
    runTask(data().saveTreeData());
    runTask(container.get(treeChildImagesControllerProvider).loadImage(QStringLiteral("a/b c")));

    // The raw targets are collected, since in a decoded path the slash of the sandbox could not be
    // told from a separator.
    QList<QByteArray> targets;
    for (qsizetype i = before; i < server.requests().size(); ++i)
        targets.append(server.requests()[i].target);
    EXPECT_EQ(targets,
              QList<QByteArray>({"/api/v1/admin/getPbxParams/a%2Fb%20c", "/api/v1/admin/getAvailableOptions/a%2Fb%20c",
                                 "/api/v1/admin/getPbxSdas/a%2Fb%20c", "/api/v1/admin/setPbxParams/a%2Fb%20c",
                                 "/api/v1/custom/getSandboxLogo/a%2Fb%20c"}));
    EXPECT_FALSE(data().get()->hasChanged);
}

// ---- tree ----

TEST_F(CompanyTest, UpdateChildReplacesTheNodeWithItsSandbox)
{
    const TreeChild before = tree().value();

    // a deep node: its siblings, parent and counts stay
    TreeChild lyon = *tree().find(QStringLiteral("sbx-site-lyon"));
    lyon.label = QStringLiteral("Lyon 2");
    // find() gave a copy, so the new label reaches the tree only through this call, which looks
    // for the node by its sandbox.
    tree().updateChild(lyon);
    EXPECT_EQ(tree().find(QStringLiteral("sbx-site-lyon"))->label, QStringLiteral("Lyon 2"));
    EXPECT_EQ(tree().find(QStringLiteral("sbx-site-lyon"))->usersCount, 1);
    EXPECT_EQ(tree().parentOf(QStringLiteral("sbx-site-lyon"))->children->size(), 5);
    EXPECT_EQ(tree().find(QStringLiteral("sbx-site-paris"))->label, QStringLiteral("Atelier Martin Paris"));

    // a sandbox not in the tree: nothing changes
    TreeChild stranger{QStringLiteral("sbx-nowhere"), 4, QStringLiteral("Nowhere")};
    // Taken after the first update, so that the comparison covers only the update with the unknown
    // sandbox.
    const TreeChild held = tree().value();
    tree().updateChild(stranger);
    EXPECT_EQ(tree().value(), held);

    // the root's sandbox: the node becomes the root, children included
    TreeChild root{before.sandbox, 0, QStringLiteral("New root"), QList<TreeChild>{stranger}};
    // The replacement is total: the new root brings the child sbx-nowhere, and the former
    // descendants, such as sbx-site-lyon, are gone.
    tree().updateChild(root);
    EXPECT_EQ(tree().value(), root);
    EXPECT_TRUE(tree().find(QStringLiteral("sbx-nowhere")).has_value());
    EXPECT_FALSE(tree().find(QStringLiteral("sbx-site-lyon")).has_value());
}

struct DeleteCase
{
    const char* name;
    const char* sandbox;
    const char* path;
    // Sandbox of the node the deletion is expected to return.
    const char* parent;
};

class DeleteNode : public CompanyTest, public testing::WithParamInterface<DeleteCase>
{
};

// The deletion has to show in three places: the server's nodes, the local tree, and the returned
// parent, whose children must no longer include the node.
TEST_P(DeleteNode, DeletesOnTheServerAndInTheTreeAndGivesTheParent)
{
    const QString sandbox = QString::fromLatin1(GetParam().sandbox);
    const TreeChild parent = runTask(tree().deleteChildAndUpdate(token(), *tree().find(sandbox)));

    const auto request = server.lastRequestTo(api(QString::fromLatin1(GetParam().path)));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "DELETE");
    EXPECT_EQ(parent.sandbox, QString::fromLatin1(GetParam().parent));
    EXPECT_FALSE(tree().find(sandbox).has_value());
    // The children are optional, so a parent without any counts as having an empty list.
    for (const TreeChild& child : parent.children.value_or(QList<TreeChild>{}))
        EXPECT_NE(child.sandbox, sandbox);
    EXPECT_EQ(server.findTreeNode(sandbox), nullptr);
}

// A site and a reseller are deleted through different paths, hence one row for each.
INSTANTIATE_TEST_SUITE_P(Table, DeleteNode,
                         testing::Values(DeleteCase{"site", "sbx-site-lyon", "admin/deletePbx/sbx-site-lyon",
                                                    "sbx-client-atelier"},
                                         DeleteCase{"reseller", "sbx-reseller-leaf",
                                                    "admin/deleteChild/sbx-reseller-leaf", "sbx-provider-nord"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The deletion needs a parent to return. The root has none, so the call fails before any request
// is sent and the tree stays equal to its earlier copy.
TEST_F(CompanyTest, TheOriginIsNeverDeleted)
{
    const qsizetype before = server.requests().size();
    const TreeChild root = tree().value();
    EXPECT_TRUE(failureOf(tree().deleteChildAndUpdate(token(), root)).has_value());
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(tree().value(), root);

    // a node that has left the tree has no parent either
    TreeChild gone{QStringLiteral("sbx-gone"), 4, QStringLiteral("Gone")};
    EXPECT_TRUE(failureOf(tree().deleteChildAndUpdate(token(), gone)).has_value());
    EXPECT_EQ(server.requests().size(), before);
}

// The refusal comes from the fake server's own rule, not from a scripted answer. The node may
// leave the local tree only after the server has agreed.
TEST_F(CompanyTest, ARefusedDeleteLeavesTheTree)
{
    const TreeChild root = tree().value();
    // the reseller has children: the service refuses
    EXPECT_TRUE(failureOf(tree().deleteChildAndUpdate(token(), *tree().find(QStringLiteral("sbx-reseller-seine"))))
                    .has_value());
    EXPECT_EQ(tree().value(), root);
}

// ---- logos ----

TEST_F(CompanyTest, LogosAreFetchedOnceUntilCleared)
{
    auto& images = container.get(treeChildImagesControllerProvider);
    auto keep = images.listen([] {});
    const QString path = api("custom/getSandboxLogo/sbx-site-paris");

    // A failed fetch must not be remembered as an answer, so this comes first and the next load
    // has to ask again.
    server.respondOnce("GET", path, FakeResponse::error(500, "down"));
    EXPECT_TRUE(failureOf(images.loadImage(QStringLiteral("sbx-site-paris"))).has_value());
    EXPECT_FALSE(images.get().contains(QStringLiteral("sbx-site-paris")));

    EXPECT_EQ(runTask(images.loadImage(QStringLiteral("sbx-site-paris"))), fakeNodeLogo());
    EXPECT_EQ(runTask(images.loadImage(QStringLiteral("sbx-site-paris"))), fakeNodeLogo());
    // Three loads led to two requests: the first failed, the second was kept and the third was
    // served from what was kept.
    EXPECT_EQ(server.requestsTo(path).size(), 2); // the failed one and one more

    // The server's logo changes before the clear, so the bytes "new" can only come from a fresh
    // request.
    store().logos.insert(QStringLiteral("sbx-site-paris"), "new");
    images.clear(QStringLiteral("sbx-site-paris"));
    EXPECT_EQ(runTask(images.loadImage(QStringLiteral("sbx-site-paris"))), QByteArray("new"));
    EXPECT_EQ(server.requestsTo(path).size(), 3);
}

// ---- numbers and passwords apply to their own node only ----

TEST_F(CompanyTest, NumberChangesApplyToTheNodeAskedFor)
{
    select(QStringLiteral("sbx-site-lyon"));
    const QStringList before = data().get()->sdas;

    // The added numbers go to the end of the held list in the order given. They reach the server
    // at once, so the details are not marked as edited.
    runTask(data().addSdas(QStringLiteral("sbx-site-lyon"), {"0140000001", "0199"}));
    EXPECT_EQ(server.lastRequestTo(api("admin/addPbxSdas/sbx-site-lyon"))->jsonBody(),
              json::Json::parse(R"(["0140000001", "0199"])"));
    EXPECT_EQ(data().get()->sdas, before + QStringList({"0140000001", "0199"}));
    EXPECT_FALSE(data().get()->hasChanged);

    runTask(data().deleteSdas(QStringLiteral("sbx-site-lyon"), {"0140000001"}));
    const auto deletion = server.lastRequestTo(api("admin/deletePbxSdas/sbx-site-lyon"));
    // This DELETE carries a body: the JSON array of the numbers to remove.
    EXPECT_EQ(deletion->method, "DELETE");
    EXPECT_EQ(deletion->jsonBody(), json::Json::parse(R"(["0140000001"])"));
    EXPECT_FALSE(data().get()->sdas.contains(QStringLiteral("0140000001")));

    // another site's answer leaves the held numbers alone
    const TreeChildData held = *data().get();
    runTask(data().addSdas(QStringLiteral("sbx-site-paris"), {"0155"}));
    EXPECT_EQ(data().get(), held);

    // a refused request changes nothing
    server.respondOnce("POST", api("admin/addPbxSdas/sbx-site-lyon"), FakeResponse::error(400, "no"));
    EXPECT_TRUE(failureOf(data().addSdas(QStringLiteral("sbx-site-lyon"), {"0177"})).has_value());
    EXPECT_EQ(data().get(), held);
}

// New passwords from the server are put in the held details and leave them marked as edited.
TEST_F(CompanyTest, APasswordResetMarksTheDetailsAndNeverReachesTheConsole)
{
    select(QStringLiteral("sbx-client-atelier"));

    runTask(data().resetPassword(QStringLiteral("sbx-client-atelier")));
    EXPECT_EQ(data().get()->password, QStringLiteral("reset-pass-1"));
    EXPECT_EQ(data().get()->userpass, QStringLiteral("reset-user-1"));
    EXPECT_TRUE(data().get()->hasChanged);

    // a reset of another node leaves these details alone
    const TreeChildData held = *data().get();
    runTask(data().resetPassword(QStringLiteral("sbx-site-paris")));
    EXPECT_EQ(data().get(), held);

    // an answer without the passwords fails without writing them out
    server.respondOnce("POST", api("admin/resetPassword/sbx-client-atelier"),
                       FakeResponse::json(json::Json({{"newPassword", "leaked-1"}})));
    EXPECT_TRUE(failureOf(data().resetPassword(QStringLiteral("sbx-client-atelier"))).has_value());
    EXPECT_EQ(data().get(), held);
    // The prefix "reset-" covers both passwords of the successful resets; "leaked-1" is the one
    // from the refused answer, which an error message could have quoted.
    EXPECT_FALSE(console.contains(QStringLiteral("reset-")));
    EXPECT_FALSE(console.contains(QStringLiteral("leaked-1")));
}

// The status asked for last wins, whatever the order of the answers. Paris is asked first and
// answers last, after Lyon is already held.
TEST_F(CompanyTest, OnlyTheLatestTrunkStatusIsHeld)
{
    auto& status = container.get(treeTrunkStatusControllerProvider);
    auto keep = status.listen([] {});
    server.delay("GET", api("admin/getTrunkRegistration/sbx-site-paris"), 300, 1);

    // As with the save above, the outer optional marks the end of the task and the inner one is
    // its result.
    std::optional<std::optional<QString>> paris;
    auto wait = [](QCoro::Task<std::optional<QString>> task,
                   std::optional<std::optional<QString>>* out) -> QCoro::Task<> { *out = co_await std::move(task); };
    auto run = wait(status.getStatus(QStringLiteral("sbx-site-paris")), &paris);
    EXPECT_EQ(runTask(status.getStatus(QStringLiteral("sbx-site-lyon"))), QStringLiteral("Not registered"));
    ASSERT_TRUE(waitUntil([&] { return paris.has_value(); }));

    // The caller who asked for Paris still gets the answer for Paris, but the holder keeps Lyon.
    EXPECT_EQ(*paris, QStringLiteral("Registered: sip.trunk.example:5060"));
    EXPECT_EQ(status.statusFor(QStringLiteral("sbx-site-lyon")), QStringLiteral("Not registered"));
    EXPECT_FALSE(status.statusFor(QStringLiteral("sbx-site-paris")).has_value());

    // A failed status request gives an empty result, not a failure, and also drops the status held
    // until then.
    server.respondOnce("GET", api("admin/getTrunkRegistration/sbx-site-lyon"), FakeResponse::error(500, "down"));
    EXPECT_FALSE(runTask(status.getStatus(QStringLiteral("sbx-site-lyon"))).has_value());
    EXPECT_FALSE(status.statusFor(QStringLiteral("sbx-site-lyon")).has_value());
}

} // namespace

} // namespace halix::test
