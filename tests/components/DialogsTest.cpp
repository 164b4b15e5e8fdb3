#include "WidgetTestSupport.h"

#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/LanguagePicker.h"
#include "components/OrvoAppBar.h"
#include "components/PreferencesManager.h"
#include "components/SaveFeedbackManager.h"
#include "controllers/LanguageController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>

namespace halix::ui {
namespace {

struct PreferencesFixture : ::testing::Test
{
    test::EnglishTable table;
    halix::test::FakeSecureStorage storage;
    state::Container container;

    void SetUp() override
    {
        storage.store->values.insert(QStringLiteral("language"), QStringLiteral("de"));
        ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
        followInterfaceLanguage();
    }
};

TEST_F(PreferencesFixture, OffersTheSixInterfaceLanguagesWithTheCurrentOneSelected)
{
    PreferencesManager dialog(container);
    auto& language = container.get(languageControllerProvider);
    ASSERT_TRUE(halix::test::waitUntil([&] { return !language.get().loading; }));
    EXPECT_EQ(dialog.languagePicker()->languages(),
              (QList<Language>{Language::fr, Language::en, Language::de, Language::es, Language::nl, Language::it}));
    EXPECT_EQ(dialog.languagePicker()->language(), Language::de);
    EXPECT_EQ(dialog.content()->size(), QSize(800, 600));
}

TEST_F(PreferencesFixture, ChoosingALanguageRetranslatesTheWindowAtOnce)
{
    QWidget window;
    auto* bar = OrvoAppBar::String(SVGIcon::user, QStringLiteral("Users"), &window);
    auto* dialog = new PreferencesManager(container, &window);
    window.show();
    const QString englishTip = bar->preferencesButton()->toolTip();
    const int french = int(interfaceLanguages().indexOf(Language::fr));
    dialog->languagePicker()->popup()->choose(french);
    EXPECT_EQ(container.get(languageControllerProvider).get().value, QStringLiteral("fr"));
    EXPECT_EQ(AppLocalizations::of().languageCode(), QStringLiteral("fr"));
    EXPECT_NE(bar->preferencesButton()->toolTip(), englishTip);
    EXPECT_EQ(bar->preferencesButton()->toolTip(), getTranslation(QStringLiteral("preferences")));
    Localization::instance().setLanguage(QStringLiteral("en"));
}

TEST_F(PreferencesFixture, CancelledFileChoiceSendsNothing)
{
    halix::test::NotificationRecorder recorder;
    PreferencesManager dialog(container);
    bool asked = false;
    dialog.setFileChooser([&](QWidget*, const QString& title) {
        asked = true;
        EXPECT_TRUE(title.endsWith(QStringLiteral(" (.png)")));
        return QString();
    });
    dialog.editImage();
    halix::test::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(storage.store->values.contains(QStringLiteral("companyLogo")));
    EXPECT_TRUE(recorder.keys().isEmpty());
}

SaveFeedbackView feedback(bool withAlerts)
{
    SaveFeedbackView view;
    view.statusLine = QStringLiteral("Status : Failure (500)");
    view.hasAlerts = withAlerts;
    if (withAlerts)
        view.lines = {{SaveFeedbackView::Kind::error, QStringLiteral("- <b>bold</b> error"), QStringLiteral("E_$1")},
                      {SaveFeedbackView::Kind::warning, QStringLiteral("- warning"), QStringLiteral("W_$1")}};
    view.copyText = QStringLiteral("Status : Failure (500)\n- <b>bold</b> error\n- warning\n");
    return view;
}

TEST(SaveFeedbackDialog, ListsErrorsThenWarningsAndCopiesAKeyOnClick)
{
    test::EnglishTable table;
    halix::test::NotificationRecorder recorder;
    SaveFeedbackManager dialog(feedback(true));
    EXPECT_EQ(dialog.size(), QSize(800, 600));
    ASSERT_NE(dialog.list(), nullptr);
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("- <b>bold</b> error"));
    EXPECT_EQ(dialog.list()->item(0)->foreground().color(), QColor::fromRgba(kColorError));
    EXPECT_EQ(dialog.list()->item(1)->foreground().color(), kWarningColor);
    Q_EMIT dialog.list()->itemClicked(dialog.list()->item(1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("W_$1"));
    EXPECT_EQ(recorder.keys(), QStringList{QStringLiteral("notifications.success.clipboard")});
}

TEST(SaveFeedbackDialog, WithoutAlertsShowsNoData)
{
    test::EnglishTable table;
    SaveFeedbackManager dialog(feedback(false));
    EXPECT_EQ(dialog.list(), nullptr);
    bool noData = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        noData |= label->text() == getTranslation(QStringLiteral("shared.no_data"));
    EXPECT_TRUE(noData);
}

} // namespace
} // namespace halix::ui
