#pragma once

#include "utils/Tasks.h"

#include "support/QtPrinters.h"

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorLogo.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "utils/NotificationUtils.h"
#include "utils/PreferencesUtils.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace halix::test {

// Runs a task to its end; gives its failure text, or nothing.
template <class T> std::optional<QString> failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// One local operator service per test, HALIX_API_URL pointing at it, a fresh state
// container, captured console lines and notifications, and an empty secure store.
class BackendTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container)); }
    // Tasks the test left running (a logo still loading after sign-in) end while the
    // holders, the service and the store they use are still there.
    void TearDown() override
    {
        EXPECT_TRUE(waitFor([] { return detachedTasksRunning() == 0; }, "the tasks left running to end"));
    }

    LoginController& login() { return container.get(loginControllerProvider); }
    QString domain() const { return QString::fromLatin1(sample::kDomain); }

    // Signs in by hand and waits until the session opening ended, its answers read.
    void signIn(const char* user, const char* password, bool rememberMe = false)
    {
        runTask(login().login(domain(), QString::fromLatin1(user), QString::fromLatin1(password), rememberMe));
        waitForSignIns();
    }
    void waitForSignIns()
    {
        ASSERT_TRUE(waitFor([&] { return !login().isSigningIn(); }, "the sign-in to end"));
    }

    // The secure store's values.
    QHash<QString, QString>& stored() { return secureStorage.store->values; }

    FakeSecureStorage secureStorage;
    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications{container};

private:
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

} // namespace halix::test
