#pragma once

#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "controllers/site/ContactsController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorContacts.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/Fixtures.h"
#include "support/NotificationRecorder.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedFileDialogs.h"
#include "utils/ApiUtils.h"
#include "utils/FileDialogs.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace halix::test {

// Replaces the text of a line as the user types it (letters beyond ASCII as key events with
// their text, which QTest's key table lacks).
inline void typeInto(QLineEdit* line, const QString& typed)
{
    line->setFocus();
    line->selectAll();
    for (const QChar c : typed) {
        if (c.unicode() < 0x80)
            QTest::keyClick(line, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// A local operator service and a fresh container signed in to the sample site, with the
// scripted dialogs, console lines and notifications of the test.
class ContactsServiceTest : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container));
        container.get(fileDialogsProvider).set(dialogs);
        ASSERT_NO_FATAL_FAILURE(signInToSampleSite(container));
    }

    LoginController& login() { return container.get(loginControllerProvider); }
    FakeContactDirectory& directory() { return fakeContacts(server, QString::fromLatin1(sample::kSiteSandbox)); }

    // Observes the directory (and the selection) and waits for the first read to end.
    ContactsController& observeContacts()
    {
        auto& contacts = container.get(contactsControllerProvider);
        m_observations.push_back(contacts.listen([] {}));
        m_observations.push_back(selection().listen([] {}));
        EXPECT_TRUE(waitUntil([&] { return !contacts.get().loading; }));
        return contacts;
    }
    ContactsSelectionController& selection() { return container.get(contactsSelectionControllerProvider); }

    // The ids listed now (none in the loading or error state).
    QList<qint64> shownIds()
    {
        QList<qint64> ids;
        const auto& held = container.get(contactsControllerProvider).get();
        if (held.value && !held.error)
            for (const auto& c : *held.value)
                ids.append(c.id);
        return ids;
    }

    static QString apiPath(const char* path) { return FakeOperator::apiPath(QString::fromLatin1(path)); }

    FakeSecureStorage storage;
    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    NotificationRecorder notifications{container};
    std::shared_ptr<ScriptedFileDialogs> dialogs = std::make_shared<ScriptedFileDialogs>();

private:
    std::vector<state::Subscription> m_observations;
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

} // namespace halix::test
