/*
 * Gives the device tests their common ground: devices built from a few texts, a confirmation
 * dialog played from a script, and two fixtures. The lighter one works on a document held in the
 * container; the service one adds a fake operator server, put in place before the test body runs.
 * Signing in is left to the test body, so that a test can also run without a session.
 */
#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/site/devices/DevicesDialogs.h"
#include "i18n/Translation.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "support/SiteDocumentTest.h"

#include <gtest/gtest.h>

namespace halix::test {

// Sets these four texts and leaves the rest of the device at its defaults; a test that depends on
// activation, DHCP or a label sets it afterwards.
inline models::Device makeDevice(const QString& name, const QString& sip = {}, const QString& driver = {},
                                 const QString& mac = {})
{
    models::Device d;
    d.name = name;
    d.sip = sip;
    d.driver = driver;
    d.mac = mac;
    return d;
}

// Presses the confirmation's button as often as a test says, then closes it.
class ScriptedDevicesDialogs : public DevicesDialogs
{
public:
    // A press runs confirm to its end and notes its answer; true closes the dialog and skips the
    // remaining presses. With presses = 2 and answers false then true, outcomes ends as {false,
    // true}.
    QCoro::Task<> confirmAction(ActionPrompt prompt, std::function<QCoro::Task<bool>()> confirm) override
    {
        prompts.append(prompt);
        for (int press = 0; press < presses; ++press) {
            const bool closed = co_await confirm();
            outcomes.append(closed);
            if (closed)
                co_return;
        }
    }

    int presses = 1;
    QList<ActionPrompt> prompts;
    QList<bool> outcomes;
};

// In English, without a server.
using DevicesStoreTest = SiteDocumentTest;

// A local operator service and a container signed in to the sample site.
class DevicesServiceTest : public DevicesStoreTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container)); }

    LoginController& login() { return container.get(loginControllerProvider); }
    FakeSite& site() { return sampleSite(server); }

    void signInToSite() { ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container)); }

    FakeSecureStorage storage;
    FakeOperator server;
    ConsoleCapture console;
    NotificationRecorder notifications{container};

private:
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

} // namespace halix::test
