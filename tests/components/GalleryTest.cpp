// Draws every control of the kit into PNG files for a visual check, in French and English.
// Runs only when HALIX_GALLERY_DIR names the folder to write to.
#include "WidgetTestSupport.h"

#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/LanguagePicker.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoDialog.h"
#include "components/OrvoForm.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoRadialGauge.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PreferencesManager.h"
#include "components/SaveFeedbackManager.h"
#include "components/Toasts.h"
#include "components/WidgetUtils.h"
#include "controllers/LanguageController.h"
#include "controllers/LogoController.h"
#include "state/Container.h"
#include "support/FakeSecretStore.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halix::ui {
namespace {

// grab() renders the widget and its children, not other top-level windows. That is why popups and
// dialogs are saved as pictures of their own.
void save(QWidget* widget, const QString& dir, const QString& name)
{
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Each language pass writes six pictures: kit, combo-popup, multi-popup, confirm, save-feedback
// and preferences. The language code ends every name, so the French and English passes give twelve
// files that do not overwrite each other.
TEST(Gallery, DrawsEveryControl)
{
    const QString dir = qEnvironmentVariable("HALIX_GALLERY_DIR");
    // An unset variable and an empty one read the same here, and both skip the test.
    if (dir.isEmpty())
        GTEST_SKIP() << "set HALIX_GALLERY_DIR to draw the gallery";
    QDir().mkpath(dir);
    applyTheme(*qApp);
    // A copy of the strings in use, put back after the last pass because the language belongs to
    // the whole process.
    const AppLocalizations previous = AppLocalizations::of();

    for (const QString& code : {QStringLiteral("fr"), QStringLiteral("en")}) {
        // The language is set before anything is built, since getTranslation is called while the
        // widgets are made.
        ASSERT_TRUE(Localization::instance().setLanguage(code));
        QWidget window;
        window.resize(1000, 1400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // A button that nobody listens to is disabled and drawn grey. An empty listener is enough
        // to show it in its colour, and returning the button lets the call stand inside addWidget.
        const auto withAction = [](auto* button) {
            QObject::connect(button, &std::remove_pointer_t<decltype(button)>::tapped, button, [] {});
            return button;
        };
        auto* bar = OrvoAppBar::String(SVGIcon::user, getTranslation(QStringLiteral("preferences")));
        withAction(bar->preferencesButton());
        layout->addWidget(bar);

        OrvoTextField::Options mandatoryOptions;
        mandatoryOptions.mandatory = true;
        // Starts with a text so that it can be emptied by key once the window shows: the picture
        // then has a mandatory field that was edited to nothing.
        auto* emptied =
            OrvoTextField::Standard(QStringLiteral("x"), QStringLiteral("shared.language"), mandatoryOptions);
        OrvoIntegerField::Options bounds;
        // The integer field below gets 100, one above this maximum, together with withUnlimited.
        bounds.minValue = 0;
        bounds.maxValue = 99;
        bounds.withUnlimited = true;
        // Both comboboxes use these values. Each text holds an "a", the letter typed into the
        // search field later, at a different place: in "jazz", at the start of "abc", and second
        // in "Rain".
        OrvoCombobox<QString>::Values tunes{
            {QStringLiteral("a"), ComboboxValue::Simple(QStringLiteral("Morning jazz"))},
            {QStringLiteral("b"), ComboboxValue::Simple(QStringLiteral("my abc tune"))},
            {QStringLiteral("c"), ComboboxValue::Simple(QStringLiteral("Rain"))}};
        auto* combo = new OrvoCombobox<QString>(tunes, QStringLiteral("shared.search"), QStringLiteral("b"));
        // The chosen keys are given as c, a, not in the order of the list.
        auto* multi = new OrvoMultiCombobox<QString>(QStringLiteral("shared.problems"), tunes,
                                                     {QStringLiteral("c"), QStringLiteral("a")});
        // The limits 15 and 35 cut the scale of 50 into three parts, one for each colour. The
        // value 20 falls in the second, amber.
        auto* gauge =
            new OrvoRadialGauge(QStringLiteral("shared.image"),
                                {color(colors::success), color(colors::amber), color(colors::error)}, {15, 35}, 50, 20);
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->addWidget(
            withAction(new ActionWidget(SVGIcon::trash, color(colors::error), QStringLiteral("shared.copy"))));
        row->addWidget(withAction(
            new LabeledActionButton(QStringLiteral("shared.edit"), true, SVGIcon::pencil, color(colors::primary))));
        row->addWidget(new ClipboardButton(true, QStringLiteral("x")));
        row->addWidget(new ClipboardButton(false, QStringLiteral("x")));
        row->addWidget(ButtonUtils::generateIconButton(SVGIcon::logout, QStringLiteral("shared.done")));
        auto* tabs = new QWidget;
        tabs->setStyleSheet(QStringLiteral("background: #2D3436;"));
        auto* tabRow = new QHBoxLayout(tabs);
        tabRow->addWidget(TabUtils::getTab(SVGIcon::home, QStringLiteral("Général")));
        // A title too long for its tab, next to a short one, so that one picture shows both cases.
        tabRow->addWidget(TabUtils::getTab(SVGIcon::route, QStringLiteral("Very long tab title that is cut")));
        tabs->setFixedWidth(450);

        auto* form = new OrvoForm({}, OrvoForm::Spread::SpaceAround);
        form->addChild(new OrvoContainer(
            {OrvoTextField::Standard(QStringLiteral("Alice Martin"), QStringLiteral("shared.language")), emptied,
             OrvoTextField::PasswordWithRefresh(QStringLiteral("s3cretPass99"), QStringLiteral("shared.image")),
             OrvoIntegerField::Standard(100, QStringLiteral("shared.search"), bounds),
             OrvoDatePicker::Standard(QStringLiteral("shared.done"), QDate(2024, 2, 29))},
            QStringLiteral("preferences")));
        form->addChild(new OrvoContainer(
            {new OrvoSwitch(QStringLiteral("shared.save_and_apply"), true),
             new OrvoSwitch(QStringLiteral("shared.show_password"), false, true, false, false), combo, multi,
             new LanguagePicker(Language::nl_PE, QStringLiteral("shared.language"), allLanguages(), false),
             new LanguagePicker(Language::fr, std::nullopt, interfaceLanguages(), true), buttons, tabs, gauge}));
        // The stretch of 1 gives the form all the height that the app bar leaves.
        layout->addWidget(BannerUtils::getWithBanner(form), 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The text is removed with a key press, not setText, because QLineEdit reports textEdited
        // only for changes made by the user.
        emptied->lineEdit()->setFocus();
        emptied->lineEdit()->selectAll();
        QTest::keyClick(emptied->lineEdit(), Qt::Key_Backspace);

        // A minute is far longer than the waits below, so the toast is still there when the window
        // is drawn.
        auto presenter = std::make_shared<ToastPresenter>(&window, 60000);
        // The presenter in place before is kept and set again further down, because this one works
        // on a window that dies with the pass.
        const auto previousPresenter = NotificationUtils::setPresenter(presenter);
        NotificationUtils::displaySuccess(QStringLiteral("notifications.success.clipboard"));
        // Runs the event loop so that pending layout and paint work is done before the picture is
        // taken.
        QTest::qWait(50);
        save(&window, dir, QStringLiteral("kit-") + code);

        combo->openPopup();
        combo->popup()->searchField()->setText(QStringLiteral("a"));
        QTest::qWait(50);
        save(combo->popup(), dir, QStringLiteral("combo-popup-") + code);
        combo->popup()->hide();
        multi->openPopup();
        QTest::qWait(50);
        save(multi->popup(), dir, QStringLiteral("multi-popup-") + code);
        multi->popup()->hide();
        NotificationUtils::setPresenter(previousPresenter);

        // The message carries tags on purpose: a confirmation shows its text as plain text, so the
        // picture must show them as typed. No parent is given, hence the delete below.
        auto* message = ConfirmationDialog::Text(
            {withAction(
                new LabeledActionButton(QStringLiteral("shared.done"), true, SVGIcon::check, color(colors::primary)))},
            new IconLabel(SVGIcon::lock_rotation, color(colors::lightGrey), QSize(24, 24)),
            QStringLiteral("<b>Regenerate</b> the password \"SIP\"?"), getTranslation(QStringLiteral("shared.edit")));
        message->show();
        QTest::qWait(50);
        save(message, dir, QStringLiteral("confirm-") + code);
        delete message;

        // The view is filled by hand, with one error and one warning, so the dialog is drawn
        // without a real save.
        SaveFeedbackView view;
        view.applied = true;
        view.statusLine = QStringLiteral("Status : failure (500)");
        view.hasAlerts = true;
        view.lines = {{SaveFeedbackView::Kind::error, QStringLiteral("- The dialplan <i>Main</i> has no start"),
                       QStringLiteral("Dialplan_$1_no_start")},
                      {SaveFeedbackView::Kind::warning, QStringLiteral("- User 101 has no device"),
                       QStringLiteral("User_$1_no_device")}};
        SaveFeedbackManager feedback(view);
        feedback.show();
        QTest::qWait(50);
        save(&feedback, dir, QStringLiteral("save-feedback-") + code);

        // Declared before the container, so it is destroyed after it. The stored language is the
        // code of this pass, in line with the pictures drawn so far.
        halix::test::FakeSecureStorage storage;
        storage.store->values.insert(QStringLiteral("language"), code);
        state::Container container;
        PreferencesManager preferences(container);
        preferences.show();
        (void)QTest::qWaitFor([&] {
            // Both controllers must have finished loading, or the picture would show the loading
            // state. The result of the wait is dropped, so after a timeout the dialog is drawn as
            // it stands.
            return !container.get(languageControllerProvider).get().loading &&
                   !container.get(logoControllerProvider).get().loading;
        });
        QTest::qWait(200);
        save(&preferences, dir, QStringLiteral("preferences-") + code);
    }
    AppLocalizations::install(previous);
}

} // namespace
} // namespace halix::ui
