/*
 * Builds the form that shows and edits a user's identity, contact, login and voicemail settings.
 * The constructor fills the fields from the given user and connects what can be changed to the
 * panel's `edit`, whose callback receives the record to modify. `refresh` carries a newer record
 * into the existing widgets, so a change made through one field, such as a name that also alters
 * the login, reaches the others by way of the record. New passwords, voicemail codes and picked
 * communes arrive from dialogs, whose callbacks first check that the panel still exists.
 */
#include "pages/users/UserInformationsFields.h"

#include "components/Buttons.h"
#include "components/InseeSelector.h"
#include "components/LanguagePicker.h"
#include "components/OrvoContainer.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/WidgetUtils.h"
#include "components/music/MusicPicker.h"
#include "controllers/music/MusicController.h"
#include "models/Language.h"
#include "pages/users/UserDetailPanel.h"
#include "utils/PasswordUtils.h"

#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

using models::User;

namespace {

// A code that `fromLanguageName` does not recognise is shown as English. The fallback serves the
// display; the stored code is not touched here.
Language shownLanguage(const QString& code)
{
    return fromLanguageName(code).value_or(Language::en);
}

} // namespace

// `panel` is kept as a reference and captured as a pointer by the slots, so it must outlive this
// widget. The connections use `this` as their context and end with it.
UserInformationsFields::UserInformationsFields(UserDetailPanel& panel, const User& user, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("userInformations"));
    UserDetailPanel* owner = &panel;
    // Makes a field whose typed text goes into the record through `set`. The slot runs after this
    // helper has returned, so `set` is captured by value. `typed` is captured by reference in the
    // edit, which relies on `edit` running its callback before it returns.
    auto text = [this, owner](const QString& value, const QString& label,
                              std::function<void(User&, const QString&)> set, bool mandatory = false,
                              QList<Validator> validators = {}) {
        OrvoTextField::Options options;
        options.mandatory = mandatory;
        options.validators = std::move(validators);
        auto* field = OrvoTextField::Standard(value, label, options);
        connect(field, &OrvoFieldBase::changed, this,
                [owner, set](const QString& typed) { owner->edit([&](User& u) { set(u, typed); }); });
        return field;
    };

    // The login is rebuilt in the same edit as the name, so the two stay in step: typing `Doe` for
    // a user whose first name is `Jane` stores the login `Doe.Jane`. The first name is read from
    // `u`, the record being edited, because `user` only describes the state at construction.
    m_name = text(
        user.name, QStringLiteral("shared.name"),
        [](User& u, const QString& t) {
            u.name = t;
            u.userLogin = t + QLatin1Char('.') + u.firstname;
        },
        true);
    m_name->setObjectName(QStringLiteral("userName"));
    // Here the typed text is the part after the dot. Both setters must keep the order name, dot,
    // first name, or the login would depend on which field was edited last.
    m_firstname = text(
        user.firstname, QStringLiteral("shared.firstname"),
        [](User& u, const QString& t) {
            u.firstname = t;
            u.userLogin = u.name + QLatin1Char('.') + t;
        },
        true);
    m_firstname->setObjectName(QStringLiteral("userFirstname"));
    m_mobile = text(user.mobile, QStringLiteral("users.mobile_phone"), [](User& u, const QString& t) { u.mobile = t; });
    m_second =
        text(user.second, QStringLiteral("users.secondary_phone"), [](User& u, const QString& t) { u.second = t; });

    m_language =
        new LanguagePicker(shownLanguage(user.language), QStringLiteral("users.user_language"), allLanguages(), false);
    m_language->setObjectName(QStringLiteral("userLanguage"));
    // The signal brings no value, so the picker is read first. The language is stored as
    // `languageName` gives it, the form that `shownLanguage` has to read back.
    connect(m_language, &ComboboxField::changed, this, [this, owner] {
        const Language chosen = m_language->language();
        owner->edit([&](User& u) { u.language = languageName(chosen); });
    });

    {
        // The button must exist before the field that takes it as a tail widget. A commune code
        // can be typed or picked, and both ways write `insee`.
        auto* search =
            new ActionWidget(Icon::magnifying_glass, color(colors::primary), QStringLiteral("shared.search"));
        connect(search, &ActionWidget::tapped, this, [this] { openInseeSelector(); });
        OrvoTextField::Options options;
        options.tailWidgets = {search};
        m_insee = OrvoTextField::Standard(user.insee, QStringLiteral("shared.insee"), options);
        m_insee->setObjectName(QStringLiteral("userInsee"));
        connect(m_insee, &OrvoFieldBase::changed, this,
                [owner](const QString& typed) { owner->edit([&](User& u) { u.insee = typed; }); });
    }
    {
        // The login is read-only because it is derived from the two names. The copy button
        // receives its text separately from the field, so the two need updating together.
        m_loginCopy = new ClipboardButton(panel.context().container(), false, user.userLogin);
        OrvoTextField::Options options;
        options.readOnly = true;
        options.tailWidgets = {m_loginCopy};
        m_login = OrvoTextField::Standard(user.userLogin, QStringLiteral("shared.identifier"), options);
        m_login->setObjectName(QStringLiteral("userLogin"));
    }
    {
        // No slot listens for typed text here: the password changes through the reset button,
        // which asks for confirmation first.
        m_passwordCopy = new ClipboardButton(panel.context().container(), false, user.userPassword);
        auto* reset =
            new ActionWidget(Icon::lock_rotation, color(colors::primary), QStringLiteral("shared.reset_password"));
        connect(reset, &ActionWidget::tapped, this, [this] { confirmPasswordReset(); });
        reset->setObjectName(QStringLiteral("resetPassword"));
        OrvoTextField::Options options;
        options.readOnly = true;
        options.obscureText = true;
        options.tailWidgets = {reset, m_passwordCopy};
        m_password = OrvoTextField::Standard(user.userPassword, QStringLiteral("shared.password"), options);
        m_password->setObjectName(QStringLiteral("userPassword"));
    }
    m_email = text(user.email, QStringLiteral("shared.email"), [](User& u, const QString& t) { u.email = t; }, false,
                   {emailValidator()});
    m_email->setObjectName(QStringLiteral("userEmail"));
    // As with the password, the code is not taken from typing; a refresh request opens the
    // confirmation.
    m_voicemail = OrvoTextField::PasswordWithRefresh(user.voicemailPswd, QStringLiteral("users.voicemail_password"));
    m_voicemail->setObjectName(QStringLiteral("userVoicemailPassword"));
    connect(m_voicemail, &OrvoTextField::refreshRequested, this, [this] { confirmVoicemailReset(); });

    state::Container& ref = panel.context().container();
    // The record holds only the name of a message, while the picker works with the music itself,
    // so the name is looked up here and again in `refresh`.
    m_unavailable = new MusicPicker(ref, QStringLiteral("users.unavailable_message"),
                                    MusicController::getMusicFromName(ref, user.voicemailUna));
    m_unavailable->setObjectName(QStringLiteral("userUnavailableMessage"));
    connect(m_unavailable, &MusicPicker::changed, this, [this, owner] {
        const std::optional<models::OrvoMusic> music = m_unavailable->value();
        // Clearing the picker stores an empty name.
        owner->edit([&](User& u) { u.voicemailUna = music ? music->name : QString(); });
    });
    m_busy = new MusicPicker(ref, QStringLiteral("users.busy_message"),
                             MusicController::getMusicFromName(ref, user.voicemailBusy));
    m_busy->setObjectName(QStringLiteral("userBusyMessage"));
    connect(m_busy, &MusicPicker::changed, this, [this, owner] {
        const std::optional<models::OrvoMusic> music = m_busy->value();
        owner->edit([&](User& u) { u.voicemailBusy = music ? music->name : QString(); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({new OrvoContainer({m_name, m_firstname, m_mobile, m_second}),
                                               new OrvoContainer({m_language, m_insee, m_login, m_password}),
                                               new OrvoContainer({m_email, m_voicemail, m_unavailable, m_busy})}));
}

void UserInformationsFields::refresh(const User& user)
{
    m_name->setValue(user.name);
    m_firstname->setValue(user.firstname);
    m_mobile->setValue(user.mobile);
    m_second->setValue(user.second);
    // Both sides are compared as shown languages, so an unrecognised code counts as English and
    // does not reset a picker that already shows English.
    if (m_language->language() != shownLanguage(user.language))
        m_language->setLanguage(shownLanguage(user.language));
    m_insee->setValue(user.insee);
    m_login->setValue(user.userLogin);
    m_loginCopy->setTextToCopy(user.userLogin);
    m_password->setValue(user.userPassword);
    m_passwordCopy->setTextToCopy(user.userPassword);
    m_email->setValue(user.email);
    m_voicemail->setValue(user.voicemailPswd);
    state::Container& ref = m_panel.context().container();
    m_unavailable->setValue(MusicController::getMusicFromName(ref, user.voicemailUna));
    m_busy->setValue(MusicController::getMusicFromName(ref, user.voicemailBusy));
}

void UserInformationsFields::openInseeSelector()
{
    // The dialog belongs to the window, not to this tab, so it can still be open when the panel is
    // destroyed. The guard then turns null and the choice is dropped.
    QPointer<UserDetailPanel> guard(&m_panel);
    auto* dialog = new InseeSelector(m_panel.context().container(), window());
    connect(dialog, &InseeSelector::chosen, dialog, [guard](const models::InseeData& commune) {
        if (guard)
            guard->edit([&](User& u) { u.insee = commune.code; });
    });
    // Without this, each closed selector would stay in memory until its parent window is
    // destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void UserInformationsFields::confirmPasswordReset()
{
    // The answer comes later, so the callback holds a guarded pointer instead of using `m_panel`.
    // The password is generated inside the edit, hence a new one exists only once the user has
    // confirmed.
    QPointer<UserDetailPanel> guard(&m_panel);
    PasswordUtils::confirmRefresh(this, [guard] {
        if (guard)
            guard->edit([](User& u) { u.userPassword = PasswordUtils::generatePassword(11); });
    });
}

void UserInformationsFields::confirmVoicemailReset()
{
    QPointer<UserDetailPanel> guard(&m_panel);
    PasswordUtils::confirmRefresh(
        this,
        [guard] {
            if (guard)
                guard->edit([](User& u) { u.voicemailPswd = PasswordUtils::generatePassword(4, true); });
        },
        translate(QStringLiteral("users.voicemail_password")));
}

} // namespace halix::ui
