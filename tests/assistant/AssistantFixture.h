/*
 * Gives each assistant test a signed-in console it can drive through short accessors. SetUp points
 * the container at the local service, signs in, waits for the configuration, then selects the
 * first dialplan and prepares the assistant. Tests can then call send, which puts the text in the
 * assistant's state and runs the request, and read the outcome from status, server or
 * notifications. The controller accessors go through the container on each call, so they show the
 * current state.
 */
#pragma once

#include "assistant/FakeAudioRecorder.h"
#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/velmira/AIController.h"
#include "controllers/velmira/VelmiraController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeOperatorVelmira.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halix::test {

// A local operator service, a container signed in to the sample site with "DialPlan1"
// selected, and an observed assistant with a short error display and a fake recorder.
class AssistantTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop too.
        ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container));
        ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container));
        // document() dereferences the loaded value, so nothing that uses it may run before it is
        // there.
        ASSERT_TRUE(waitUntil([&] { return container.get(accountConfigControllerProvider).hasValue(); }));
        m_observations.push_back(selection().listen([] {}));
        m_observations.push_back(velmira().listen([] {}));
        selection().selectDialplan(document().dialplans.allDialPlans.at(0));
        ASSERT_TRUE(selection().selectedDialplan());
        // Short, yet long enough on a slowed-down build for a wait to see the error shown.
        velmira().setErrorDisplayMs(200 * kSlowdown);
        // The flag is read each time a recorder is made, so a test can set recorderStarts to false
        // after SetUp to have the start refused.
        velmira().setRecorderFactory([this]() -> std::unique_ptr<AudioRecorder> {
            return std::make_unique<FakeAudioRecorder>(recorderLog, recorderStarts);
        });
        ASSERT_TRUE(tempDir.isValid());
    }

    const models::AccountConfig& document() { return *container.get(accountConfigControllerProvider).value(); }
    DialplansSelectionController& selection() { return container.get(dialplansSelectionControllerProvider); }
    VelmiraController& velmira() { return container.get(velmiraControllerProvider); }
    AIController& ai() { return container.get(aIControllerProvider); }
    const VelmiraStatus& status() { return velmira().get(); }
    QString selectedName() { return selection().selectedDialplan()->name; }
    static QString streamPath() { return FakeOperator::apiPath(QStringLiteral("velmira/createOrUpdateDialplan")); }
    static QString transcribePath() { return FakeOperator::apiPath(QStringLiteral("velmira/transcribeAudio")); }
    QString wavPath() const { return tempDir.filePath(QStringLiteral("request.wav")); }

    // Sends `request` and waits until the request ended (proposal, error or stream open).
    void send(const QString& request)
    {
        // sendRequest takes no text: the request has to be in the state first. Editing a copy
        // keeps the other fields of the status.
        VelmiraStatus s = status();
        s.userRequest = request;
        velmira().updateState(s);
        runTask(velmira().sendRequest());
    }

    FakeSecureStorage storage;
    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications{container};
    QTemporaryDir tempDir;
    std::shared_ptr<FakeAudioRecorder::Log> recorderLog = std::make_shared<FakeAudioRecorder::Log>();
    bool recorderStarts = true;

private:
    // Declared after container, so the subscriptions are destroyed before it.
    std::vector<state::Subscription> m_observations;
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

} // namespace halix::test
