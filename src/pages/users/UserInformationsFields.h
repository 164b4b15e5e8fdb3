#pragma once

#include "models/User.h"

#include <QWidget>

namespace halix::ui {

class ClipboardButton;
class LanguagePicker;
class MusicPicker;
class OrvoTextField;
class UserDetailPanel;

// The informations tab of a user: names, phones, language, commune, login, password, e-mail,
// voicemail code and messages.
class UserInformationsFields : public QWidget
{
public:
    UserInformationsFields(UserDetailPanel& panel, const models::User& user, QWidget* parent = nullptr);

    void refresh(const models::User& user);

    OrvoTextField* nameField() const { return m_name; }
    OrvoTextField* firstnameField() const { return m_firstname; }
    OrvoTextField* inseeField() const { return m_insee; }
    OrvoTextField* loginField() const { return m_login; }
    OrvoTextField* passwordField() const { return m_password; }
    OrvoTextField* voicemailField() const { return m_voicemail; }
    LanguagePicker* languagePicker() const { return m_language; }
    // Opens the commune selector; a chosen commune sets `insee`.
    void openInseeSelector();
    // Ask before a new password or voicemail code is drawn.
    void confirmPasswordReset();
    void confirmVoicemailReset();

private:
    UserDetailPanel& m_panel;
    OrvoTextField* m_name;
    OrvoTextField* m_firstname;
    OrvoTextField* m_mobile;
    OrvoTextField* m_second;
    LanguagePicker* m_language;
    OrvoTextField* m_insee;
    OrvoTextField* m_login;
    ClipboardButton* m_loginCopy;
    OrvoTextField* m_password;
    ClipboardButton* m_passwordCopy;
    OrvoTextField* m_email;
    OrvoTextField* m_voicemail;
    MusicPicker* m_unavailable;
    MusicPicker* m_busy;
};

} // namespace halix::ui
