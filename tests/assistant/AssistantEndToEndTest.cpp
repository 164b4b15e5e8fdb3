// The whole console against the local operator service: a request typed in the assistant
// panel of the editor opened from the dialplans page, the streamed proposal validated and
// the document saved from the menu.
#include "app/MyApp.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTextField.h"
#include "components/TableCellDelegate.h"
#include "components/VerticalMenu.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "controllers/AccountConfigController.h"
#include "controllers/velmira/VelmiraController.h"
#include "i18n/Translation.h"
#include "shell/ShellFixture.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeOperatorVelmira.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "utils/Tasks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

constexpr const char* kOpened = "DialPlan2"; // "Support" in the sample site
const QString kRequest = QStringLiteral("Répondre puis messagerie & #1");

// The console signed in to the sample site through its form (ShellTest), driven as the
// administrator does.
class AssistantEndToEnd : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
    }
};

// Types `text` key by key; QTest::keyClicks takes ASCII only.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The modules of the dialplan named `name` in a site document.
json::Json modulesOf(const json::Json& document, const char* name)
{
    for (const json::Json& dialplan : document["dialPlans"]["AllDialPlans"])
        if (dialplan["name"] == name)
            return dialplan["modules"];
    return nullptr;
}

TEST_F(AssistantEndToEnd, TypedRequestProposalValidatedAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    const json::Json loaded = json::parse(sampleSite(server).config);
    ui::DialplanEditor* editor = openEditorFromDialplansPage(QStringLiteral("Support"));
    ASSERT_TRUE(editor);
    auto* panel = editor->findChild<ui::VelmiraContainer*>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    const VelmiraStatus& status = container.get(velmiraControllerProvider).get();

    QTest::mouseClick(panel->bubble()->avatar(), Qt::LeftButton);
    ASSERT_TRUE(status.isOpened);
    ASSERT_TRUE(panel->requestField()->isVisible());
    QWidget* field = panel->requestField()->textEdit() ? static_cast<QWidget*>(panel->requestField()->textEdit())
                                                       : panel->requestField()->lineEdit();
    field->setFocus();
    typeText(field, kRequest);
    // Send takes the typed text at once, without waiting for the field's quiet period.
    ASSERT_TRUE(panel->sendButton()->isEnabled());
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return status.dialplanPropositionMode; })) << console.lines().join('\n').toStdString();
    EXPECT_EQ(panel->bubble()->text(), getTranslation(QStringLiteral("velmira.proposition")));
    ASSERT_TRUE(panel->validateButton()->isVisible());

    const auto asked = server.requestsTo(FakeOperator::apiPath(QStringLiteral("velmira/createOrUpdateDialplan")));
    ASSERT_EQ(asked.size(), 1);
    const QUrlQuery query(QString::fromLatin1(asked[0].query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("request"), QUrl::FullyDecoded), kRequest);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dialplanName"), QUrl::FullyDecoded), QLatin1String(kOpened));

    QTest::mouseClick(panel->validateButton(), Qt::LeftButton);
    EXPECT_FALSE(status.isOpened);
    EXPECT_FALSE(status.dialplanPropositionMode);
    editor->window()->close();
    processEvents();

    QWidget* saveBox = app->verticalMenu()->footer()->findChild<QWidget*>(QStringLiteral("saveButton"));
    ASSERT_TRUE(saveBox && saveBox->findChild<QAbstractButton*>());
    saveBox->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(waitUntil([&] { return sampleSite(server).saveCount == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !notifications.keys().isEmpty(); }));
    EXPECT_EQ(notifications.keys(), QStringList{QStringLiteral("notifications.success.save")});

    // The saved document holds the proposal's modules in the opened dialplan; the others are
    // as they were.
    const json::Json saved = json::parse(sampleSite(server).config);
    const json::Json proposal = json::parse(velmiraProposal(QLatin1String(kOpened)));
    const json::Json modules = modulesOf(saved, kOpened);
    ASSERT_TRUE(modules.is_array());
    ASSERT_EQ(modules.size(), proposal["modules"].size());
    for (size_t i = 0; i < modules.size(); ++i) {
        json::Json expected = proposal["modules"][i];
        json::Json got = modules[i];
        // The layout a proposal goes through places the modules anew and clears their labels.
        for (const char* placement : {"xPos", "yPos", "label"}) {
            expected.erase(placement);
            got.erase(placement);
        }
        EXPECT_EQ(got, expected) << i;
    }
    for (const json::Json& dialplan : saved["dialPlans"]["AllDialPlans"]) {
        if (dialplan["name"] == kOpened)
            EXPECT_EQ(dialplan["label"], proposal["label"]);
        else
            EXPECT_EQ(dialplan["modules"], modulesOf(loaded, dialplan["name"].get<std::string>().c_str()));
    }
    json::Json rest = saved;
    json::Json before = loaded;
    rest.erase("dialPlans");
    before.erase("dialPlans");
    EXPECT_EQ(rest, before);
}

} // namespace
} // namespace halix::test
