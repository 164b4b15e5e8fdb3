/*
 * Drives the preferences dialog, the save feedback dialog, the password reset confirmation and the
 * duration picker through their own widgets. Tests that need state build their own Container, and
 * the preferences ones add a fake storage filled before a dialog is built. The interface language
 * is shared by the whole process, so a test that changes it has to put English back. Deferred
 * results, such as loading the stored language or deleting a closed dialog, are awaited with
 * waitUntil.
 */
#include "WidgetTestSupport.h"

#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/ComponentUtils.h"
#include "components/LanguagePicker.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoDialog.h"
#include "components/PasswordUtils.h"
#include "components/PreferencesManager.h"
#include "components/SaveFeedbackManager.h"
#include "controllers/LanguageController.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeSecretStore.h"
#include "support/NotificationRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace halix::ui {
namespace {

// Stores German while the interface runs in English, so a test can tell a language read from
// storage from the one already active. Members are destroyed in reverse order, so the container
// goes before the storage.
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
    // The stored language may still be loading here, and until that ends the picker need not show
    // German.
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
    // choose() takes a row, so this holds as long as the popup lists the languages in the order of
    // interfaceLanguages().
    const int french = int(interfaceLanguages().indexOf(Language::fr));
    dialog->languagePicker()->popup()->choose(french);
    EXPECT_EQ(container.get(languageControllerProvider).get().value, QStringLiteral("fr"));
    EXPECT_EQ(AppLocalizations::of().languageCode(), QStringLiteral("fr"));
    // The next check alone would pass if nothing had changed, since getTranslation would still
    // return the English text; this one rules that out.
    EXPECT_NE(bar->preferencesButton()->toolTip(), englishTip);
    EXPECT_EQ(bar->preferencesButton()->toolTip(), getTranslation(QStringLiteral("preferences")));
    // The checks above use EXPECT, so this line is reached even when one of them fails.
    Localization::instance().setLanguage(QStringLiteral("en"));
}

TEST_F(PreferencesFixture, CancelledFileChoiceSendsNothing)
{
    halix::test::NotificationRecorder recorder(container);
    QWidget window;
    window.show();
    auto* dialog = new PreferencesManager(container, &window);
    dialog->open();
    dialog->editImage();
    // The real file dialog, dismissed as a user does.
    QDialog* asked = nullptr;
    // editImage() returns without waiting for an answer, so the test polls for the file dialog.
    // The preferences dialog was opened as modal too and must be excluded, or the wait could end
    // on it.
    ASSERT_TRUE(halix::test::waitUntil([&] {
        asked = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return asked && asked != dialog && asked->isVisible();
    }));
    EXPECT_TRUE(asked->windowTitle().endsWith(QStringLiteral(" (.png)")));
    EXPECT_FALSE(dialog->editButton()->isEnabled()) << "one choice at a time";
    asked->reject();
    // The button comes back once the cancelled choice has been handled; only then do the two
    // checks for no effect mean anything.
    ASSERT_TRUE(halix::test::waitUntil([&] { return dialog->editButton()->isEnabled(); }));
    EXPECT_FALSE(storage.store->values.contains(QStringLiteral("companyLogo")));
    EXPECT_TRUE(recorder.keys().isEmpty());
}

// The flag changes only hasAlerts and lines; the status and the copy text are the same either way.
// The markup in the error must reach the list as literal characters.
SaveFeedbackContent feedback(bool withAlerts)
{
    SaveFeedbackContent content;
    content.titleKey = QStringLiteral("shared.save");
    content.icon = QStringLiteral("floppy_disk");
    content.statusLine = QStringLiteral("Status : Failure (500)");
    content.hasAlerts = withAlerts;
    if (withAlerts)
        content.lines = {
            {SaveFeedbackContent::Kind::error, QStringLiteral("- <b>bold</b> error"), QStringLiteral("E_$1")},
            {SaveFeedbackContent::Kind::warning, QStringLiteral("- warning"), QStringLiteral("W_$1")}};
    content.copyText = QStringLiteral("Status : Failure (500)\n- <b>bold</b> error\n- warning\n");
    return content;
}

TEST(SaveFeedbackDialog, ListsErrorsThenWarningsAndCopiesAKeyOnClick)
{
    test::EnglishTable table;
    state::Container container;
    halix::test::NotificationRecorder recorder(container);
    SaveFeedbackManager dialog(container, feedback(true));
    EXPECT_EQ(dialog.size(), QSize(800, 600));
    ASSERT_NE(dialog.list(), nullptr);
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("- <b>bold</b> error"));
    EXPECT_EQ(dialog.list()->item(0)->foreground().color(), QColor::fromRgba(kColorError));
    EXPECT_EQ(dialog.list()->item(1)->foreground().color(), kWarningColor);
    // Emits the list's signal directly. Row 1 is the warning, and its key W_$1 must reach the
    // clipboard, not its text.
    Q_EMIT dialog.list()->itemClicked(dialog.list()->item(1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("W_$1"));
    EXPECT_EQ(recorder.keys(), QStringList{QStringLiteral("notifications.success.clipboard")});
}

TEST(SaveFeedbackDialog, WithoutAlertsShowsNoData)
{
    test::EnglishTable table;
    state::Container container;
    SaveFeedbackManager dialog(container, feedback(false));
    // Without alerts the accessor returns null, not an empty list, so callers must check it before
    // use.
    EXPECT_EQ(dialog.list(), nullptr);
    bool noData = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        noData |= label->text() == getTranslation(QStringLiteral("shared.no_data"));
    EXPECT_TRUE(noData);
}

TEST(PasswordRefresh, ValidatingRunsTheActionOnceAndClosingRunsNothing)
{
    test::EnglishTable table;
    struct Case
    {
        const char* name;
        std::optional<QString> fieldName;
        bool validate;
        QString message;
    };
    const QString confirm = getTranslation(QStringLiteral("shared.confirm_reset"));
    // With no field name, the message quotes the translated word for password in its place.
    const Case cases[] = {
        {"default field name", std::nullopt, true,
         confirm + QStringLiteral(" \"") + getTranslation(QStringLiteral("shared.password")) + QStringLiteral("\"")},
        {"named field", QStringLiteral("SIP"), true, confirm + QStringLiteral(" \"SIP\"")},
        {"closed", QStringLiteral("SIP"), false, confirm + QStringLiteral(" \"SIP\"")},
    };
    for (const Case& c : cases) {
        QWidget window;
        int confirmed = 0;
        QPointer<ConfirmationDialog> dialog = PasswordUtils::confirmRefresh(
            &window, [&] { ++confirmed; }, c.fieldName);
        ASSERT_TRUE(dialog) << c.name;
        bool shown = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            shown |= label->text() == c.message;
        EXPECT_TRUE(shown) << c.name;
        if (c.validate)
            dialog->findChild<QAbstractButton*>(QStringLiteral("confirmRefreshButton"))->click();
        else
            dialog->closeButton()->click();
        // Checked before the wait below runs the event loop, so the action must have run within
        // click().
        EXPECT_EQ(confirmed, c.validate ? 1 : 0) << c.name;
        EXPECT_TRUE(halix::test::waitUntil([&] { return dialog.isNull(); })) << c.name;
    }
}

TEST(DurationPicker, RangeThenExtraEntriesInTheLongForm)
{
    test::EnglishTable table;
    std::optional<qint64> reported;
    ComponentUtils::DurationOptions options;
    options.max = 60;
    options.step = 30;
    options.withUnlimited = true;
    // 120 lies past max and still gets a row, while 60 comes from the range alone and keeps the
    // short minute text.
    options.entries = {30, 120};
    std::unique_ptr<OrvoCombobox<qint64>> picker(
        ComponentUtils::createDurationPicker(QStringLiteral("shared.language"), 30, options));
    QObject::connect(picker.get(), &ComboboxField::changed, picker.get(), [&] { reported = picker->value(); });
    EXPECT_EQ(picker->shownText(), QStringLiteral("30 ") + getTranslation(QStringLiteral("shared.seconds")));
    // 30 is in the range and an extra entry: it keeps its place and takes the long text.
    const QList<std::pair<qint64, QString>> expected = {
        {0, getTranslation(QStringLiteral("shared.unlimited"))},
        {30, QStringLiteral("30 ") + getTranslation(QStringLiteral("shared.seconds"))},
        {60, QStringLiteral("1 ") + getTranslation(QStringLiteral("shared.minute.short")) + QLatin1Char(' ')},
        {120, QStringLiteral("2 ") + getTranslation(QStringLiteral("shared.minutes")) + QLatin1Char(' ')},
    };
    ASSERT_EQ(picker->popup()->list()->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Starting from 30, the choices run 0, 30, 60, 120, so each one is a real change and
        // reported must be refreshed every time.
        picker->popup()->choose(i);
        EXPECT_EQ(reported, std::optional(expected[i].first)) << i;
        EXPECT_EQ(picker->shownText(), expected[i].second) << i;
    }
}

} // namespace
} // namespace halix::ui
