#pragma once

#include "Printers.h"

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "utils/NotificationUtils.h"
#include "utils/Network.h"
#include "utils/PreferencesUtils.h"

#include <QCoroTask>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace halix::test {

// Records the notifications shown.
class NotificationRecorder : public NotificationPresenter
{
public:
    void present(const Notification& notification) override { keys.append(notification.key); }
    QStringList keys;
};

// Runs a task to its end on a nested event loop and gives its result; its failure is
// rethrown. (QCoro::waitFor never returns when the task throws.)
template <class T>
T run(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Runs a task to its end; gives its failure text, or nothing.
template <class T>
std::optional<QString> failureOf(QCoro::Task<T> task)
{
    try {
        run(std::move(task));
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
    void SetUp() override
    {
        // Connections kept alive to an earlier test's server must not be reused on its port.
        sharedNetworkManager().clearConnectionCache();
        ASSERT_TRUE(server.listen());
        m_oldApiUrl = qgetenv("HALIX_API_URL");
        qputenv("HALIX_API_URL", server.apiUrl().toString().toUtf8());
        m_previousPresenter = NotificationUtils::setPresenter(notifications);
        PreferencesUtils::store().clear();
        container.get(domainControllerProvider).set(QString::fromLatin1(sample::kDomain));
    }

    void TearDown() override
    {
        NotificationUtils::setPresenter(m_previousPresenter);
        if (m_oldApiUrl.isEmpty())
            qunsetenv("HALIX_API_URL");
        else
            qputenv("HALIX_API_URL", m_oldApiUrl);
    }

    LoginController& login() { return container.get(loginControllerProvider); }
    QString domain() const { return QString::fromLatin1(sample::kDomain); }

    // Signs in by hand and waits until the session opening ended.
    void signIn(const char* user, const char* password, bool rememberMe = false)
    {
        run(login().login(domain(), QString::fromLatin1(user), QString::fromLatin1(password), rememberMe));
        ASSERT_TRUE(waitUntil([&] { return !login().isSigningIn(); }));
    }
    void waitForSignIns() { ASSERT_TRUE(waitUntil([&] { return !login().isSigningIn(); })); }

    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    std::shared_ptr<NotificationRecorder> notifications = std::make_shared<NotificationRecorder>();

private:
    QByteArray m_oldApiUrl;
    std::shared_ptr<NotificationPresenter> m_previousPresenter;
};

} // namespace halix::test
