/*
 * Takes a test from an empty container to a signed-in session on the local fake operator.
 * useSampleDomain starts the server, fixes the clock and chooses the domain; signInToSampleSite
 * then logs in, and needs the server to be listening already.
 */
#include "support/SampleSiteSession.h"

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "state/Clock.h"
#include "state/Container.h"
#include "support/FakeOperatorSample.h"
#include "support/RunTask.h"
#include "utils/Network.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace halix::test {

void useLocalOperator(FakeOperator& server, std::unique_ptr<ScopedEnv>& apiUrl)
{
    sharedNetworkManager().clearConnectionCache();
    ASSERT_TRUE(server.listen());
    // The address is read after listen has succeeded, once the server is bound.
    apiUrl = std::make_unique<ScopedEnv>("HALIX_API_URL", server.apiUrl().toString().toUtf8());
}

void useFixedClock(state::Container& container)
{
    container.override(state::clockProvider, [](state::Container&) {
        return std::make_unique<state::ClockHolder>([] { return FakeOperator::fixedNow(); });
    });
}

void useSampleDomain(FakeOperator& server, std::unique_ptr<ScopedEnv>& apiUrl, state::Container& container)
{
    // A failed ASSERT returns only from the function it stands in, so this wrapper is what stops
    // the setup here as well.
    ASSERT_NO_FATAL_FAILURE(useLocalOperator(server, apiUrl));
    useFixedClock(container);
    container.get(domainControllerProvider).set(QString::fromLatin1(sample::kDomain));
}

void signInToSampleSite(state::Container& container)
{
    auto& login = container.get(loginControllerProvider);
    runTask(login.login(QString::fromLatin1(sample::kDomain), QString::fromLatin1(sample::kSiteUser),
                        QString::fromLatin1(sample::kSitePassword), false));
    // The end of the login task is not taken as proof of a session: the event loop runs on until
    // the controller reports both that signing in is over and that the site is logged in.
    ASSERT_TRUE(waitUntil([&] { return !login.isSigningIn() && login.isSiteLoggedIn(); }));
}

FakeSite& sampleSite(FakeOperator& server)
{
    return server.site(QString::fromLatin1(sample::kSiteSandbox));
}

} // namespace halix::test
