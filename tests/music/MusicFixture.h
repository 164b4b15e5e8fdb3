/*
 * Gives a music test its surroundings: a local fake operator, a state container pointed at it,
 * recorders for console lines and notifications, and music dialogs that answer from a script.
 * SetUp only connects the container to the sample domain; a test that needs a session calls
 * signInToSite() itself. The test then drives the controllers through the container and reads the
 * outcome from the list state, the dialogs' records or the notifications.
 */
#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/music/MusicController.h"
#include "controllers/music/MusicDialogs.h"
#include "i18n/Translation.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/Fixtures.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace halix::test {

// Answers the music dialogs as a test scripts them.
class ScriptedMusicDialogs : public MusicDialogs
{
public:
    QCoro::Task<std::optional<QString>> pickMusicFile(QString title) override
    {
        fileTitles.append(title);
        // Runs before the answer is handed back, so a test can change state while the picker still
        // counts as open.
        if (onPick)
            onPick();
        co_return pickedFile;
    }

    QCoro::Task<> confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm) override
    {
        prompts.append(prompt);
        // Each press waits for the whole confirm callback. With presses = 3 and outcomes false,
        // true, the third press never happens; with presses = 0 the dialog closes unconfirmed.
        for (int press = 0; press < presses; ++press) {
            const bool closed = co_await confirm();
            pressOutcomes.append(closed);
            if (closed)
                co_return;
        }
    }

    std::optional<QString> pickedFile;
    std::function<void()> onPick; // runs as the file is picked
    int presses = 1;              // presses of the confirmation's action before it is closed
    QStringList fileTitles;
    QList<MusicRemovalPrompt> prompts;
    QList<bool> pressOutcomes;
};

// A local operator service, a fresh container signed in to the sample site, and the
// console lines and notifications of the test.
class MusicServiceTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container)); }

    LoginController& login() { return container.get(loginControllerProvider); }
    FakeSite& site() { return sampleSite(server); }

    void signInToSite() { ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container)); }

    // Observes the music list and waits for its first settled state.
    MusicController& observeMusics()
    {
        auto& musics = container.get(musicControllerProvider);
        // Held in a member so that the list stays observed after this method returns.
        m_observation = musics.listen([] {});
        EXPECT_TRUE(waitUntil([&] { return !musics.get().loading; }));
        return musics;
    }

    // Empty both for a list without entries and while the state has no value or carries an error.
    QStringList shownNames()
    {
        QStringList names;
        const auto& list = container.get(musicControllerProvider).get();
        if (list.value && !list.error)
            for (const auto& music : *list.value)
                names.append(music.name);
        return names;
    }

    void setDocument(const QByteArray& bytes)
    {
        container.get(accountConfigControllerProvider)
            .setValue(std::make_shared<const models::AccountConfig>(models::AccountConfig::fromBytes(bytes)));
    }

    FakeSecureStorage storage;
    FakeOperator server;
    // Declared before notifications, which is built from it, and after server, so the container is
    // destroyed first.
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications{container};
    std::shared_ptr<ScriptedMusicDialogs> dialogs = std::make_shared<ScriptedMusicDialogs>();

private:
    state::Subscription m_observation;
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

} // namespace halix::test
