// Draws every control of the kit into PNG files for a visual check, in French and English:
//   halix-gallery FOLDER
#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/IconButton.h"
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
#include "i18n/Translation.h"
#include "state/Container.h"
#include "utils/SecureStorageManager.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using namespace halix;
using namespace halix::ui;

namespace {

// The preferences the drawn dialogs read, kept in memory.
class MemoryStore : public SecretStore
{
public:
    // Public so that draw can put the language straight into the map without awaiting write.
    QHash<QString, QString> values;

    QCoro::Task<> write(QString key, QString value) override
    {
        values.insert(key, value);
        // This co_return is what turns the body into a coroutine; without it the function would be
        // a plain one that returns no task.
        co_return;
    }
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // An absent key gives nullopt rather than an empty string, so a caller can tell "not
        // stored" from "stored empty".
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }
};

// Draws the widget and its children into a pixmap, not what lies over them on the screen, which is
// why popups and dialogs are passed in by themselves. The name comes without its extension.
void save(QWidget* widget, const QString& dir, const QString& name)
{
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Returns the exit code for main: 1 when a language cannot be set, 0 at the end. Everything is
// built anew for each language, as texts already put into a widget would stay in the former one.
int draw(const QString& dir)
{
    QDir().mkpath(dir);
    applyTheme(*qApp);

    for (const QString& code : {QStringLiteral("fr"), QStringLiteral("en")}) {
        // Has to come before the widgets are built, since the getTranslation calls below look
        // their text up at once. The code also ends each file name, as in kit-fr.png.
        if (!Localization::instance().setLanguage(code))
            return 1;
        // Outlives the window: the copy buttons notify through it.
        state::Container kit;
        // Lives on the stack, so the end of the round deletes it together with the child widgets
        // its layout has taken in.
        QWidget window;
        window.resize(1000, 1400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Connects a slot that does nothing to the button's tapped signal and hands the button
        // back, so the call fits inside addWidget. The signal's class is deduced from the pointer,
        // which lets one lambda serve several button types.
        const auto withAction = [](auto* button) {
            QObject::connect(button, &std::remove_pointer_t<decltype(button)>::tapped, button, [] {});
            return button;
        };
        auto* bar = OrvoAppBar::String(SVGIcon::user, getTranslation(QStringLiteral("preferences")));
        withAction(bar->preferencesButton());
        layout->addWidget(bar);

        OrvoTextField::Options mandatoryOptions;
        mandatoryOptions.mandatory = true;
        // Starts with "x" so that the key press further down can empty it, which pictures a
        // mandatory field after a user has cleared it.
        auto* emptied =
            OrvoTextField::Standard(QStringLiteral("x"), QStringLiteral("shared.language"), mandatoryOptions);
        // The integer field built from these bounds is given 100, one above maxValue, with
        // withUnlimited on.
        OrvoIntegerField::Options bounds;
        bounds.minValue = 0;
        bounds.maxValue = 99;
        bounds.withUnlimited = true;
        // Shared by both comboboxes. The single one starts on key b, the multiple one on c and a,
        // which is not the order of this list.
        OrvoCombobox<QString>::Values tunes{
            {QStringLiteral("a"), ComboboxValue::Simple(QStringLiteral("Morning jazz"))},
            {QStringLiteral("b"), ComboboxValue::Simple(QStringLiteral("my abc tune"))},
            {QStringLiteral("c"), ComboboxValue::Simple(QStringLiteral("Rain"))}};
        auto* combo = new OrvoCombobox<QString>(tunes, QStringLiteral("shared.search"), QStringLiteral("b"));
        auto* multi = new OrvoMultiCombobox<QString>(QStringLiteral("shared.problems"), tunes,
                                                     {QStringLiteral("c"), QStringLiteral("a")});
        auto* gauge =
            new OrvoRadialGauge(QStringLiteral("shared.image"),
                                {color(colors::success), color(colors::amber), color(colors::error)}, {15, 35}, 50, 20);
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->addWidget(
            withAction(new ActionWidget(SVGIcon::trash, color(colors::error), QStringLiteral("shared.copy"))));
        row->addWidget(withAction(
            new LabeledActionButton(QStringLiteral("shared.edit"), true, SVGIcon::pencil, color(colors::primary))));
        row->addWidget(new ClipboardButton(kit, true, QStringLiteral("x")));
        row->addWidget(new ClipboardButton(kit, false, QStringLiteral("x")));
        row->addWidget(ButtonUtils::generateIconButton(SVGIcon::logout, QStringLiteral("shared.done")));
        auto* tabs = new QWidget;
        tabs->setStyleSheet(QStringLiteral("background: #2D3436;"));
        auto* tabRow = new QHBoxLayout(tabs);
        tabRow->addWidget(TabUtils::getTab(SVGIcon::home, QStringLiteral("Général")));
        tabRow->addWidget(TabUtils::getTab(SVGIcon::route, QStringLiteral("Very long tab title that is cut")));
        // The fixed width makes the two tabs share 450 pixels, so the long title has to be cut.
        tabs->setFixedWidth(450);

        auto* form = new OrvoForm({}, OrvoForm::Spread::SpaceAround);
        form->addChild(new OrvoContainer(
            {OrvoTextField::Standard(QStringLiteral("Alice Martin"), QStringLiteral("shared.language")), emptied,
             OrvoTextField::PasswordWithRefresh(QStringLiteral("s3cretPass99"), QStringLiteral("shared.image")),
             OrvoIntegerField::Standard(100, QStringLiteral("shared.search"), bounds),
             OrvoDatePicker::Standard(QStringLiteral("shared.done"), QDate(2024, 2, 29), QDateTime::currentDateTime())},
            QStringLiteral("preferences")));
        form->addChild(new OrvoContainer(
            {new OrvoSwitch(QStringLiteral("shared.save_and_apply"), true),
             new OrvoSwitch(QStringLiteral("shared.show_password"), false, true, false, false), combo, multi,
             new LanguagePicker(Language::nl_PE, QStringLiteral("shared.language"), allLanguages(), false),
             new LanguagePicker(Language::fr, std::nullopt, interfaceLanguages(), true), buttons, tabs, gauge}));
        // The stretch of 1 gives the form the height that the app bar leaves free.
        layout->addWidget(BannerUtils::getWithBanner(form), 1);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Goes through a real key event because setText would not count as an edit by the user:
        // QLineEdit emits textEdited for typed changes alone. With all the text selected, one
        // Backspace empties the field.
        emptied->lineEdit()->setFocus();
        emptied->lineEdit()->selectAll();
        QTest::keyClick(emptied->lineEdit(), Qt::Key_Backspace);

        auto& presenter = kit.get(notificationPresenterProvider);
        // Kept so that the kit can get it back once the pictures with the toast are done.
        const auto previousPresenter = presenter.get();
        presenter.set(std::make_shared<ToastPresenter>(&window, 60000));
        NotificationUtils::displaySuccess(kit, QStringLiteral("notifications.success.clipboard"));
        // Runs the event loop for a moment, so that pending layout and paint work is done before
        // the picture.
        QTest::qWait(50);
        save(&window, dir, QStringLiteral("kit-") + code);

        combo->openPopup();
        // All three labels contain an "a", so this pictures a search with text in it that each
        // entry can match.
        combo->popup()->searchField()->setText(QStringLiteral("a"));
        QTest::qWait(50);
        save(combo->popup(), dir, QStringLiteral("combo-popup-") + code);
        combo->popup()->hide();
        multi->openPopup();
        QTest::qWait(50);
        save(multi->popup(), dir, QStringLiteral("multi-popup-") + code);
        multi->popup()->hide();
        // The toast presenter was given the window's address, so it is taken out of the kit before
        // the window goes at the end of the round.
        presenter.set(previousPresenter);

        auto* message = ConfirmationDialog::Text(
            {withAction(
                new LabeledActionButton(QStringLiteral("shared.done"), true, SVGIcon::check, color(colors::primary)))},
            new IconLabel(SVGIcon::lock_rotation, color(colors::lightGrey), QSize(24, 24)),
            QStringLiteral("<b>Regenerate</b> the password \"SIP\"?"), getTranslation(QStringLiteral("shared.edit")));
        // Uses show, not exec: exec would block here until somebody answered the dialog.
        message->show();
        QTest::qWait(50);
        save(message, dir, QStringLiteral("confirm-") + code);
        // The dialog was given no parent here, so it is deleted by hand.
        delete message;

        SaveFeedbackContent content;
        content.titleKey = QStringLiteral("shared.save_and_apply");
        content.icon = QStringLiteral("cloud_check");
        content.statusLine = QStringLiteral("Status : failure (500)");
        content.hasAlerts = true;
        content.lines = {{SaveFeedbackContent::Kind::error, QStringLiteral("- The dialplan <i>Main</i> has no start"),
                          QStringLiteral("Dialplan_$1_no_start")},
                         {SaveFeedbackContent::Kind::warning, QStringLiteral("- User 101 has no device"),
                          QStringLiteral("User_$1_no_device")}};
        // Declared after the kit it is given, hence destroyed before it.
        SaveFeedbackManager feedback(kit, content);
        feedback.show();
        QTest::qWait(50);
        save(&feedback, dir, QStringLiteral("save-feedback-") + code);

        auto store = std::make_shared<MemoryStore>();
        store->values.insert(QStringLiteral("language"), code);
        // Must be in place before the controllers of the container below are first asked for, so
        // that they find this round's language in the memory store.
        SecureStorageManager::replaceInstance(std::make_unique<SecureStorageManager>(store));
        state::Container container;
        PreferencesManager preferences(container);
        preferences.show();
        (void)QTest::qWaitFor([&] {
            return !container.get(languageControllerProvider).get().loading &&
                   !container.get(logoControllerProvider).get().loading;
        });
        QTest::qWait(200);
        save(&preferences, dir, QStringLiteral("preferences-") + code);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes out the options it handles itself, so "halix-gallery -platform offscreen out" still
    // counts as two arguments: the program and the folder.
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: halix-gallery FOLDER\n");
        return 2;
    }
    return draw(args.at(1));
}
