#pragma once

#include "models/Contact.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;

namespace halix::ui {

class ContactNumberList;
class LabeledActionButton;
class OrvoTextField;
template <class T> class OrvoCombobox;

// The form of the contact being edited: photo, fields, short target and number lists. It
// edits the working copy held by the contacts selection; only "validate" sends it.
class ContactDetail : public QWidget
{
    Q_OBJECT

public:
    explicit ContactDetail(const PageContext& context, QWidget* parent = nullptr);

    // The short-target choices: "" first, then every non-empty landline, then every
    // non-empty mobile, each number once.
    static QStringList shortTargetChoices(const models::Contact& contact);
    // The contact with new number lists; its short target stays while its number is still
    // among them and becomes "" otherwise.
    static models::Contact withNumbers(models::Contact contact, QStringList phones, QStringList mobiles);

    // Sends the working copy; notifies the outcome. The form closes on success.
    QCoro::Task<> validate();
    // Asks for a picture and uploads it as the photo of the contact being edited.
    QCoro::Task<> uploadPhoto();
    // Asks to drop the photo of the working copy (sent with the next validation).
    void confirmPhotoRemoval();

    QLabel* avatar() const { return m_avatar; }
    QWidget* photoDeleteButton() const;
    OrvoTextField* nameField() const { return m_name; }
    OrvoTextField* companyField() const { return m_company; }
    OrvoTextField* emailField() const { return m_email; }
    OrvoCombobox<QString>* shortTargetField() const { return m_shortTarget; }
    ContactNumberList* phonesList() const { return m_phones; }
    ContactNumberList* mobilesList() const { return m_mobiles; }
    LabeledActionButton* validateButton() const { return m_validate; }

private:
    void refresh();
    void edit(const std::function<void(models::Contact&)>& change);
    std::optional<models::Contact> current() const;

    PageContext m_context;
    QLabel* m_avatar;
    QWidget* m_photoDelete;
    QWidget* m_photoGap;
    OrvoTextField* m_name;
    OrvoTextField* m_firstname;
    OrvoTextField* m_company;
    OrvoTextField* m_email;
    OrvoTextField* m_address;
    OrvoTextField* m_short;
    OrvoCombobox<QString>* m_shortTarget;
    ContactNumberList* m_phones;
    ContactNumberList* m_mobiles;
    OrvoTextField* m_note;
    LabeledActionButton* m_validate;
    QImage m_shownPhoto;
    QString m_shownInitials;
    bool m_hasPhoto = false;
    state::Subscription m_subscription;
};

} // namespace halix::ui
