// Opening a dialplan of the old layout from the dialplans page of the console signed in to the
// sample site: the modules that the start does not reach are dropped, and the administrator is
// told which.
#include "shell/ShellFixture.h"

#include "components/Toasts.h"
#include "controllers/site/DialplansController.h"
#include "models/json/Json.h"

#include <QPointer>

namespace halix::test {
namespace {

// "Support" of the sample site with its start module outside the grid (the old layout) and two
// modules that no link reaches.
void makeSupportOldWithTwoStrayModules(FakeSite& site)
{
    json::Json document = json::parse(site.config);
    for (json::Json& dialplan : document["dialPlans"]["AllDialPlans"]) {
        if (dialplan["name"] != "DialPlan2")
            continue;
        dialplan["modules"][0]["xPos"] = 160.0;
        dialplan["modules"].push_back({{"ModuleType", "Wait"},
                                       {"name", "Module5"},
                                       {"label", "Pause"},
                                       {"xPos", 70.0},
                                       {"yPos", 4.0},
                                       {"WaitTime", "5"}});
        dialplan["modules"].push_back(
            {{"ModuleType", "Hangup"}, {"name", "Module6"}, {"label", nullptr}, {"xPos", 70.0}, {"yPos", 7.0}});
    }
    site.config = QByteArray::fromStdString(document.dump());
}

TEST_F(ShellTest, OpeningAnOldLayoutNamesTheModulesItDrops)
{
    makeSupportOldWithTwoStrayModules(sampleSite(server));
    start();
    signInAsSite();
    notifications.clear();
    ui::DialplanEditor* editor = openEditorFromDialplansPage(QStringLiteral("Support"));
    ASSERT_TRUE(editor);

    const auto opened = container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan2"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->modules.size(), 5);
    const QString hangUp = getTranslation(QStringLiteral("dialplans.modules.hangup"));
    ASSERT_EQ(notifications.keys(), QStringList{QStringLiteral("dialplans.editor.unreached_modules_removed")});
    EXPECT_EQ(notifications.notifications()[0].text(),
              getTranslation(QStringLiteral("dialplans.editor.unreached_modules_removed"),
                             {QStringLiteral("2"), QStringLiteral("Pause, ") + hangUp}));
    EXPECT_TRUE(console.contains(QStringLiteral("Dialplan DialPlan2 : 2 modules non reliés au départ retirés à "
                                                "l'ouverture : Module5 (Pause), Module6 (%1)")
                                     .arg(hangUp)));

    // Laid out now: opening it again drops nothing and says nothing.
    QPointer<QWidget> dialog = editor->window();
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    notifications.clear();
    ASSERT_TRUE(openEditorFromDialplansPage(QStringLiteral("Support")));
    EXPECT_TRUE(notifications.keys().isEmpty());
    EXPECT_EQ(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan2"))->modules.size(), 5);
}

// The notice comes once the editor is open, on the editor's own window: shown on the main window
// it would lie under the full-size editor.
TEST_F(ShellTest, TheNoticeOfDroppedModulesShowsOnTheOpenEditor)
{
    makeSupportOldWithTwoStrayModules(sampleSite(server));
    start();
    auto presenter = std::make_shared<ui::ToastPresenter>(app.get(), 60000);
    container.get(notificationPresenterProvider).set(presenter);
    signInAsSite();
    ui::DialplanEditor* editor = openEditorFromDialplansPage(QStringLiteral("Support"));
    ASSERT_TRUE(editor);
    processEvents();

    ui::Toast* toast = presenter->current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(),
              getTranslation(QStringLiteral("dialplans.editor.unreached_modules_removed"),
                             {QStringLiteral("2"),
                              QStringLiteral("Pause, ") + getTranslation(QStringLiteral("dialplans.modules.hangup"))}));
    QWidget* shownOn = editor->window();
    EXPECT_EQ(toast->window(), shownOn);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(shownOn->rect().contains(toast->geometry()));
    // Painted on top: the editor window's picture holds the notice's colour at its left end.
    const QPoint probe = toast->mapTo(shownOn, QPoint(6, toast->height() / 2));
    EXPECT_EQ(shownOn->grab().toImage().pixelColor(probe).rgb(), toast->color().rgb());

    container.get(notificationPresenterProvider).set(nullptr);
}

} // namespace
} // namespace halix::test
