/*
 * Edits the contact held by the contacts selection. A field change goes through edit(), which
 * copies the selected contact, alters the copy and sets it back; the form listens to that
 * selection, and refresh() writes its values into the widgets. Nothing typed is sent before
 * validate(). The photo is the exception: it is uploaded at once, and only its result is merged
 * into the working copy. The coroutines that talk to the server are free functions working on the
 * container, so they do not need the form to stay alive.
 */
#include "pages/directory/ContactDetail.h"

#include "components/Buttons.h"
#include "components/LanguageFollower.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoForm.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/SessionApi.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "controllers/site/ContactsController.h"
#include "i18n/Translation.h"
#include "pages/directory/ContactAvatar.h"
#include "pages/directory/ContactNumberList.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/FileDialogs.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace halix::ui {

namespace {

const QString kPhotoPath = QStringLiteral("contact/setContactPhoto");
const QString kEditImageError = QStringLiteral("ContactsPage - Details - Edit Image error");

// An exception_ptr can only be examined by throwing it again, hence the local try. Something
// thrown that is not a std::exception has no text to give and becomes "unknown error".
QString errorText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The photo reference of an accepted upload's reply ("message").
QCoro::Task<QString> replyReference(QByteArray body)
{
    auto reading = ApiUtils::replyValue(std::move(body), QStringLiteral("message"));
    const std::optional<ReplyValue> message = co_await std::move(reading);
    // A missing or non-text "message" counts as a failure even after status 200. The throw lands
    // in the catch-all of uploadContactPhoto(), so the working copy keeps its former photo and the
    // user gets the general error.
    if (!message || !message->isText)
        throw std::runtime_error("the reply holds no photo reference");
    co_return message->text;
}

// The form may close while the changes are being sent, so this takes the container and touches no
// widget. A failure of the call ends here as a log line and an error notification; it does not
// travel on to validate().
QCoro::Task<> validateSelection(state::Container* root)
{
    try {
        co_await root->get(contactsSelectionControllerProvider).validateChanges();
        NotificationUtils::displayUpdateSuccess(*root);
    } catch (...) {
        Console::write(QStringLiteral("ContactPage._validateChanges() error -> ") +
                       errorText(std::current_exception()));
        NotificationUtils::displayUpdateError(*root);
    }
}

// Runs the whole upload in order: pick a file, read and check it, send it, read the reference from
// the reply, then update the selection and the list. Each step needs the result of the one before,
// and a failure at one of them jumps to the handlers at the end, leaving the selection untouched.
QCoro::Task<> uploadContactPhoto(state::Container* root, qint64 contactId)
{
    try {
        // Holding the shared pointer in the coroutine keeps the dialogs object alive while the
        // picker is open.
        const std::shared_ptr<FileDialogs> dialogs = root->get(fileDialogsProvider).get();
        const QString title =
            getTranslation(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.jpg, .jpeg, .png)");
        const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
        auto picking = dialogs->openFile(title, extensions);
        const std::optional<QString> path = co_await std::move(picking);
        // No path means nothing was chosen, which ends the upload without a message.
        if (!path)
            co_return;
        // The bytes checked are the bytes sent.
        auto reading = ChosenFileUtils::read(*path, ChosenFilePurpose::photo);
        const ChosenFileUtils::Contents chosen = co_await std::move(reading);
        const QImage& image = chosen.image;
        QList<MultipartField> fields(2);
        fields[0].name = QStringLiteral("contactid");
        fields[0].text = QString::number(contactId);
        fields[1].name = QStringLiteral("photo");
        fields[1].filePath = *path;
        fields[1].fileContent = chosen.bytes;
        // The token is taken now, after the dialog, so it cannot expire while it was open.
        auto upload = SessionApi::uploadWithFreshToken(*root, kPhotoPath, fields);
        const MultipartResponse answer = co_await std::move(upload);
        // Only 200 is accepted; another 2xx status would be treated as a failure too. The status
        // and the reply's "error" entry, if there is one, go to the console, while the user sees
        // the general error.
        if (answer.status != 200) {
            Console::write(kEditImageError + QStringLiteral(" : ") + QString::number(answer.status) +
                           QStringLiteral(" - ") + answer.reasonPhrase);
            auto errorReading = ApiUtils::replyValue(answer.body, QStringLiteral("error"));
            if (const std::optional<ReplyValue> error = co_await std::move(errorReading))
                Console::write(error->text);
            NotificationUtils::displayError(*root);
            co_return;
        }
        auto referenceReading = replyReference(answer.body);
        const QString reference = co_await std::move(referenceReading);
        auto& selection = root->get(contactsSelectionControllerProvider);
        // The selection is read again here because the user may have moved on during the upload.
        // If contact 7 was uploaded and contact 9 is now selected, the id check keeps the photo of
        // 7 off the form of 9. Taking the current copy, and not one saved before the dialog, also
        // preserves fields edited in the meantime.
        if (std::optional<models::Contact> edited = selection.get(); edited && edited->id == contactId) {
            edited->photo = image;
            edited->photoURL = reference;
            selection.set(std::move(edited));
        }
        // Refreshed even when the selection has changed, since the uploaded contact is still part
        // of the list. It is not awaited, so the upload ends without waiting for the new list.
        startDetached(root->get(contactsControllerProvider).refresh());
    } catch (const ChosenFileError& refused) {
        // A refused file brings its own message key and values, so the notification can name the
        // reason; the catch-all below has only the general error to show.
        Console::write(kEditImageError + QLatin1Char(' ') + QString::fromUtf8(refused.what()));
        NotificationUtils::displayError(*root, refused.key(), refused.values());
    } catch (...) {
        Console::write(kEditImageError + QLatin1Char(' ') + errorText(std::current_exception()));
        NotificationUtils::displayError(*root);
    }
}

OrvoTextField* textField(const QString& label, bool mandatory, int lines)
{
    OrvoTextField::Options options;
    options.label = label;
    options.mandatory = mandatory;
    // The same number serves as minimum and maximum, which pins the field to that many lines.
    options.minLines = lines;
    options.maxLines = lines;
    return new OrvoTextField(std::nullopt, options);
}

} // namespace

QStringList ContactDetail::shortTargetChoices(const models::Contact& contact)
{
    // The empty string is the "no target" choice, which refresh() shows under a translated label.
    // Empty numbers are skipped so that a row just added does not appear as a second blank choice.
    // Landlines "01", "" and mobiles "01", "06" give "", "01", "06".
    QStringList choices{QString()};
    for (const auto& list : {contact.phones, contact.mobiles})
        for (const QString& number : list.value_or(QStringList()))
            if (!number.isEmpty() && !choices.contains(number))
                choices.append(number);
    return choices;
}

models::Contact ContactDetail::withNumbers(models::Contact contact, QStringList phones, QStringList mobiles)
{
    // The lists are stored first because the test below must look at the new numbers. A target
    // "06" that moves from mobiles to landlines survives. Changing the targeted number itself
    // clears it: when "06" is edited to "061", "06" is in neither list any more.
    contact.phones = std::move(phones);
    contact.mobiles = std::move(mobiles);
    if (contact.shortCall && !contact.shortCall->isEmpty() && !contact.phones->contains(*contact.shortCall) &&
        !contact.mobiles->contains(*contact.shortCall))
        contact.shortCall = QString();
    return contact;
}

ContactDetail::ContactDetail(const PageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("contactDetail"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly, this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 16, 8, 8);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_avatar = new QLabel(body);
    m_avatar->setObjectName(QStringLiteral("contactAvatar"));
    m_avatar->setFixedSize(128, 128);
    auto* buttons = new QVBoxLayout;
    auto* editPhoto =
        new LabeledActionButton(QStringLiteral("shared.edit"), true, Icon::pencil, color(colors::primary), body);
    connect(editPhoto, &LabeledActionButton::tapped, this, [this] { startDetached(uploadPhoto(), this); });
    editPhoto->setObjectName(QStringLiteral("editPhotoButton"));
    auto* removePhoto =
        new LabeledActionButton(QStringLiteral("shared.delete"), true, Icon::trash, color(colors::error), body);
    connect(removePhoto, &LabeledActionButton::tapped, this, [this] { confirmPhotoRemoval(); });
    removePhoto->setObjectName(QStringLiteral("deletePhotoButton"));
    m_photoDelete = removePhoto;
    buttons->addWidget(editPhoto);
    // The gap is a widget, not layout spacing, so that refresh() can hide it together with the
    // delete button.
    m_photoGap = new QWidget(body);
    m_photoGap->setFixedHeight(8);
    buttons->addWidget(m_photoGap);
    buttons->addWidget(removePhoto);
    header->addStretch(1);
    header->addWidget(m_avatar);
    header->addStretch(1);
    header->addLayout(buttons);
    header->addStretch(1);
    column->addLayout(header);

    // Connects a field to one member of the contact. The member pointer is a template argument
    // because some members are plain strings and others optional ones; assigning the text works
    // for both.
    auto bind = [this](OrvoTextField* field, auto member) {
        connect(field, &OrvoFieldBase::changed, this,
                [this, member](const QString& text) { edit([&](models::Contact& c) { c.*member = text; }); });
        return field;
    };
    m_name = bind(textField(QStringLiteral("shared.name"), true, 1), &models::Contact::name);
    m_firstname = bind(textField(QStringLiteral("shared.firstname"), true, 1), &models::Contact::firstname);
    m_company = bind(textField(QStringLiteral("shared.company"), true, 1), &models::Contact::companyRealName);
    m_email = bind(textField(QStringLiteral("shared.email"), false, 1), &models::Contact::email);
    m_address = bind(textField(QStringLiteral("shared.address"), false, 2), &models::Contact::adress);
    m_short = bind(textField(QStringLiteral("contacts.short_number"), false, 1), &models::Contact::short_);
    // Created without choices; refresh() fills them from the contact's numbers.
    m_shortTarget = OrvoCombobox<QString>::Standard({}, QStringLiteral("contacts.short_target"), QString(), true,
                                                    std::nullopt, false);
    connect(m_shortTarget, &ComboboxField::changed, this, [this] {
        const std::optional<QString> value = m_shortTarget->value();
        // A combobox without a value is stored as "", the same as choosing the empty entry.
        edit([&](models::Contact& c) { c.shortCall = value.value_or(QString()); });
    });
    m_phones = new ContactNumberList(QStringLiteral("shared.landlines"), {});
    m_mobiles = new ContactNumberList(QStringLiteral("shared.mobiles"), {});
    // Both number lists go through withNumbers(), each passing the other list unchanged from the
    // working copy, so the short target is checked again after every change of numbers.
    QObject::connect(m_phones, &ContactNumberList::changed, this, [this](const QStringList& numbers) {
        edit([&](models::Contact& c) { c = withNumbers(c, numbers, c.mobiles.value_or(QStringList())); });
    });
    QObject::connect(m_mobiles, &ContactNumberList::changed, this, [this](const QStringList& numbers) {
        edit([&](models::Contact& c) { c = withNumbers(c, c.phones.value_or(QStringList()), numbers); });
    });
    m_note = bind(textField(QStringLiteral("contacts.note"), false, 2), &models::Contact::note);
    auto* form = new OrvoForm(
        {m_name, m_firstname, m_company, m_email, m_address, m_short, m_shortTarget, m_phones, m_mobiles, m_note},
        OrvoForm::Spread::SpaceAround, 8, body);
    column->addWidget(form);
    column->addSpacing(20);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 16, 8);
    footer->addStretch(1);
    m_validate = new LabeledActionButton(QStringLiteral("contacts.validate_changes"), true, Icon::check,
                                         color(colors::success), this);
    connect(m_validate, &LabeledActionButton::tapped, this, [this] { startDetached(validate(), this); });
    m_validate->setObjectName(QStringLiteral("validateButton"));
    footer->addWidget(m_validate);
    outer->addLayout(footer);

    // Subscribed only once all the widgets exist, because refresh() writes to nearly all of them.
    // The direct call that follows fills the form for the first time.
    m_subscription = context.container().get(contactsSelectionControllerProvider).listen([this] { refresh(); });
    refresh();
    // The label of the empty short-target choice is translated inside refresh(), so a language
    // change has to run it again.
    LanguageFollower::onChange(this, [this] { refresh(); });
}

QWidget* ContactDetail::photoDeleteButton() const
{
    return m_photoDelete;
}

std::optional<models::Contact> ContactDetail::current() const
{
    return m_context.container().get(contactsSelectionControllerProvider).get();
}

// The single way the form's widgets change the contact. The change is made on a copy and then set
// as a whole, so listeners of the selection do not see a half-made edit.
void ContactDetail::edit(const std::function<void(models::Contact&)>& change)
{
    auto& selection = m_context.container().get(contactsSelectionControllerProvider);
    std::optional<models::Contact> edited = selection.get();
    // With nothing selected the change is dropped, for example when a field reports after the
    // selection was reset.
    if (!edited)
        return;
    change(*edited);
    selection.set(std::move(edited));
}

// Copies the selected contact into the widgets, also after edits made in this very form. Without a
// selection it leaves the last values standing.
void ContactDetail::refresh()
{
    const std::optional<models::Contact> contact = current();
    if (!contact)
        return;
    const QString initials = ContactAvatar::initials(*contact);
    // This runs after every edit, and drawing the avatar involves smooth scaling, so it is redrawn
    // only when the photo or the initials differ from those last shown. Typing a note leaves it
    // alone, while changing the first letter of the name redraws it. The null test covers the
    // first run.
    if (m_avatar->pixmap().isNull() || contact->photo != m_shownPhoto || initials != m_shownInitials) {
        // Radius 64 gives a 128-pixel square, the fixed size of the label.
        m_avatar->setPixmap(ContactAvatar::pixmap(*contact, 64, 48));
        m_shownPhoto = contact->photo;
        m_shownInitials = initials;
    }
    // The delete button follows the photo reference, with absent and empty both meaning no photo;
    // the avatar follows the image itself.
    const bool hasPhoto = !contact->photoURL.value_or(QString()).isEmpty();
    m_photoDelete->setVisible(hasPhoto);
    m_photoGap->setVisible(hasPhoto);
    m_name->setValue(contact->name);
    m_firstname->setValue(contact->firstname);
    m_company->setValue(contact->companyRealName);
    m_email->setValue(contact->email.value_or(QString()));
    m_address->setValue(contact->adress.value_or(QString()));
    m_short->setValue(contact->short_.value_or(QString()));
    OrvoCombobox<QString>::Values choices;
    for (const QString& number : shortTargetChoices(*contact))
        choices.append(
            {number, ComboboxValue::Simple(number.isEmpty() ? translate(QStringLiteral("shared.none_m")) : number)});
    // The choices are replaced before the value is set, so that the value can be matched against
    // the contact's present numbers.
    m_shortTarget->setValues(choices);
    m_shortTarget->setValue(contact->shortCall.value_or(QString()));
    m_phones->setNumbers(contact->phones.value_or(QStringList()));
    m_mobiles->setNumbers(contact->mobiles.value_or(QStringList()));
    m_note->setValue(contact->note.value_or(QString()));
}

QCoro::Task<> ContactDetail::validate()
{
    // Edits still waiting for their quiet period belong to what is sent.
    flushAllPendingReports();
    // Copied out of the form before the wait, since a successful validation closes the form.
    state::Container* root = m_context.ref;
    co_await validateSelection(root);
}

QCoro::Task<> ContactDetail::uploadPhoto()
{
    const std::optional<models::Contact> contact = current();
    if (!contact)
        co_return;
    // The id is fixed here, before the file dialog opens, so selecting another contact meanwhile
    // does not redirect the upload.
    state::Container* root = m_context.ref;
    co_await uploadContactPhoto(root, contact->id);
}

void ContactDetail::confirmPhotoRemoval()
{
    ConfirmDialog::Options options = ConfirmDialog::deletion(translate(QStringLiteral("shared.confirm_delete")));
    options.objectName = QStringLiteral("photoDeleteDialog");
    // The dialog's callback may run after the form is gone; the guarded pointer is then null and
    // the edit is skipped.
    QPointer<ContactDetail> self(this);
    ConfirmDialog::open(options, m_context.window, [self] {
        if (self)
            self->edit([](models::Contact& c) {
                // Image and reference are cleared together: the null image makes the avatar fall
                // back to the initials, and the missing reference hides the delete button.
                c.photo = QImage();
                c.photoURL = std::nullopt;
            });
        return true;
    });
}

} // namespace halix::ui
