/*
 * Runs a save against a fake service and checks the document that arrives there, not what the
 * controllers hold. The domain and the sign-in come first, because save needs the token of the
 * signed-in site. The users controller makes the changes, and the account configuration controller
 * then sends them together.
 */
#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// Signs in to the sample site, adds a user, deletes "bdurand" and saves: the service receives
// the document with every reference to "bdurand" gone and the new user at the end.
TEST(UsersSaveEndToEnd, AddDeleteAndSave)
{
    EnglishTable english;
    FakeSecureStorage storage;
    FakeOperator server;
    // Filled by useSampleDomain and declared before the container, so it is destroyed after it and
    // the environment stays in place as long as the container lives.
    std::unique_ptr<ScopedEnv> api;
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications(container);
    ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, api, container));
    ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container));

    auto& users = container.get(usersControllerProvider);
    auto keep = users.listen([] {});
    const models::User added = users.addNewUser();
    EXPECT_EQ(added.username, "User1");
    EXPECT_EQ(added.internalNum, "100") << "the first free number of the range 100-149";
    models::User bdurand;
    // Left empty if the name is not found, so the assertion below stops the test before a blank
    // user is deleted.
    for (const auto& u : users.users())
        if (u.username == "bdurand")
            bdurand = u;
    ASSERT_EQ(bdurand.username, "bdurand");
    users.deleteUser(bdurand);

    const auto feedback = runTask(
        container.get(accountConfigControllerProvider).save(container.get(loginControllerProvider).siteState()->token));
    Q_UNUSED(feedback);
    const FakeSite& site = sampleSite(server);
    // Exactly one save: neither adding nor deleting sent anything by itself.
    ASSERT_EQ(site.saveCount, 1);
    const QString sent = QString::fromUtf8(site.config);
    // Searching the raw text finds a leftover reference anywhere in the document, not just in the
    // user list.
    EXPECT_FALSE(sent.contains("bdurand")) << sent.toStdString();
    const json::Json doc = json::parse(site.config);
    QStringList names;
    for (const auto& u : doc["users"]["AllUsers"])
        names.append(QString::fromStdString(u["userName"].get<std::string>()));
    EXPECT_EQ(names, (QStringList{"amartin", "cpetit", "User1"}));
    EXPECT_EQ(doc["users"]["AllUsers"][0]["blfkey"][0]["type"], 0);
    EXPECT_FALSE(console.contains(added.userPassword)) << "a password is never written to the console";
}

} // namespace
} // namespace halix::test
