/*
 * Builds the settings form for the site-wide configuration held by one controller. The fields
 * share that controller as their single state: a change handler alters one field through the edit
 * helper, which stores a whole new copy of the section, and the controller's notification
 * refreshes the form, which reads the stored values back into the widgets. The music and dialplan
 * lists trigger the same refresh, because some fields turn stored names into list entries.
 * Handlers and refresh steps run after the building function has returned, so the controller and
 * the container must outlive the form.
 */
#include "pages/site/GlobalPage.h"

#include "components/ComponentUtils.h"
#include "components/LanguageFollower.h"
#include "components/LanguagePicker.h"
#include "components/OrvoContainer.h"
#include "components/OrvoForm.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/PlainScrollArea.h"
#include "components/WidgetUtils.h"
#include "components/music/MusicPicker.h"
#include "constants/Validators.h"
#include "controllers/music/MusicController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/global/GlobalConfigController.h"
#include "i18n/Translation.h"
#include "pages/site/LiveForm.h"
#include "pages/site/SiteChoices.h"
#include "utils/PasswordUtils.h"

#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

using models::GlobalAccountConfig;

namespace {

// The parking durations offered besides 0 and 1 second.
const QList<qint64> kParkingEntries{0,   10,  15,  20,  25,  30,  45,  60,  75,  90,  105, 120, 150,
                                    180, 210, 240, 270, 300, 360, 420, 480, 540, 600, 900, 1200};

// A dialplan field: a stored "None" shows the empty choice, and a choice stores the name.
std::optional<QString> shownDialplan(const QString& stored)
{
    // The result is never nullopt: "None" becomes a present but empty string, which is also what
    // the dialplan handler stores when the empty choice is picked. A stored "None" therefore stays
    // as it is until the user changes that field, and any other name passes through unchanged.
    return stored == QStringLiteral("None") ? QString() : stored;
}

} // namespace

QWidget* GlobalPage::getContent(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto& global = ref.get(globalConfigControllerProvider);
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("globalForm"));
    // These listeners capture the bare form pointer, so they must end with the form; that is why
    // each subscription is handed to the form itself through keep.
    form->keep(global.listen([form] { form->refresh(); }));
    // The configuration holds only names of musics and dialplans. When one of those lists changes,
    // the same stored name may match a different entry or none, so the fields have to be refreshed
    // even though the configuration did not change.
    form->keep(ref.get(musicControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(dialplansControllerProvider).listen([form] { form->refresh(); }));

    // Every change writes a copy of the section as it is now with one field changed.
    auto edit = [&global](auto change) {
        // The copy is taken at the moment of the change, not when the form was built. If the user
        // edits the e-mail and then the address, the second copy already carries the new e-mail; a
        // copy kept from the start would put the old one back.
        GlobalAccountConfig next = global.get();
        change(next);
        global.updateState(std::move(next));
    };
    // The section stores a music by its name while the picker works with the music itself, so each
    // refresh looks the name up again.
    auto music = [&ref](const QString& name) { return MusicController::getMusicFromName(ref, name); };

    auto* language = SiteChoices::languagePicker(QStringLiteral("shared.pbx_language"), global.get().language);
    QObject::connect(language, &ComboboxField::changed, language, [language, edit] {
        edit([&](GlobalAccountConfig& g) { g.language = languageName(language->language()); });
    });
    language->setObjectName(QStringLiteral("pbxLanguage"));
    form->onRefresh([language, &global] { SiteChoices::showLanguage(language, global.get().language); });

    OrvoTextField::Options ipOptions;
    ipOptions.validators = {ipv4Validator()};
    auto* ip = OrvoTextField::Standard(global.get().entrepriseIP, QStringLiteral("global.company_ip"), ipOptions);
    QObject::connect(ip, &OrvoFieldBase::changed, ip,
                     [edit](const QString& text) { edit([&](GlobalAccountConfig& g) { g.entrepriseIP = text; }); });
    ip->setObjectName(QStringLiteral("companyIp"));
    form->onRefresh([ip, &global] { ip->setValue(global.get().entrepriseIP); });

    ComponentUtils::DurationOptions parkingOptions;
    parkingOptions.entries = kParkingEntries;
    auto* parking = ComponentUtils::createDurationPicker(QStringLiteral("global.parking.max_duration"),
                                                         global.get().maxParkingTime, parkingOptions);
    QObject::connect(parking, &ComboboxField::changed, parking, [parking, edit] {
        // The test is for a present value, not a non-zero one: the entry 0 is written like the
        // others, and a picker without a value leaves the stored duration alone.
        if (const std::optional<qint64> seconds = parking->value())
            edit([&](GlobalAccountConfig& g) { g.maxParkingTime = *seconds; });
    });
    parking->setObjectName(QStringLiteral("parkingDuration"));
    form->onRefresh([parking, &global] { parking->setValue(global.get().maxParkingTime); });

    auto* parkingMusic = new MusicPicker(ref, QStringLiteral("global.parking.music"), {});
    QObject::connect(parkingMusic, &MusicPicker::changed, parkingMusic, [parkingMusic, edit] {
        const std::optional<models::OrvoMusic> chosen = parkingMusic->value();
        // Clearing the picker is a real choice here: it stores an empty name, where the parking
        // duration above would keep its old value.
        const QString name = chosen ? chosen->name : QString();
        edit([&](GlobalAccountConfig& g) { g.musicParking = name; });
    });
    parkingMusic->setObjectName(QStringLiteral("parkingMusic"));
    form->onRefresh([parkingMusic, music, &global] { parkingMusic->setValue(music(global.get().musicParking)); });

    // Builds one ringtone field; the member pointer says which string of the section it reads and
    // writes. The outer lambda may capture by reference because it is called only while the page
    // is being built, but the handlers inside must copy combo, edit and field, since those locals
    // are gone when a signal arrives. The combo starts without a value and gets the stored one
    // from its refresh step.
    auto ringtone = [&](const char* label, QString GlobalAccountConfig::*field, const char* name) {
        auto* combo =
            OrvoCombobox<QString>::Standard(SiteChoices::ringtones(), QString::fromLatin1(label), {}, true, {}, false);
        QObject::connect(combo, &ComboboxField::changed, combo, [combo, edit, field] {
            const QString value = combo->value().value_or(QString());
            edit([&](GlobalAccountConfig& g) { g.*field = value; });
        });
        combo->setObjectName(QString::fromLatin1(name));
        // The ringtone list is built anew when the language changes, because the entries were made
        // for the language in use at the time of the call.
        LanguageFollower::onChange(combo, [combo] { combo->setValues(SiteChoices::ringtones()); });
        form->onRefresh([combo, field, &global] { combo->setValue(global.get().*field); });
        return combo;
    };
    auto* ringInternal = ringtone("global.ringtunes.internal", &GlobalAccountConfig::ringInternal, "ringInternal");
    auto* ringExternal = ringtone("global.ringtunes.external", &GlobalAccountConfig::ringExternal, "ringExternal");

    auto* hold = new MusicPicker(ref, QStringLiteral("global.hold_music"), {});
    QObject::connect(hold, &MusicPicker::changed, hold, [hold, edit] {
        const std::optional<models::OrvoMusic> chosen = hold->value();
        const QString name = chosen ? chosen->name : QString();
        edit([&](GlobalAccountConfig& g) { g.moh = name; });
    });
    hold->setObjectName(QStringLiteral("holdMusic"));
    form->onRefresh([hold, music, &global] { hold->setValue(music(global.get().moh)); });

    OrvoIntegerField::Options limitOptions;
    limitOptions.mandatory = true;
    limitOptions.minValue = 0;
    limitOptions.maxValue = 99;
    limitOptions.withUnlimited = true;
    auto* limit = OrvoIntegerField::Standard(global.get().maxCall, QStringLiteral("global.incoming_calls_limitation"),
                                             limitOptions);
    QObject::connect(limit, &OrvoFieldBase::changed, limit, [edit](const QString& text) {
        // Text that is not a whole number is ignored and the stored limit stays: "12" stores 12,
        // while an emptied field fails to parse and stores nothing. The range 0 to 99 is set in
        // the field's options and not repeated here.
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            edit([&](GlobalAccountConfig& g) { g.maxCall = value; });
    });
    limit->setObjectName(QStringLiteral("incomingLimit"));
    form->onRefresh([limit, &global] { limit->setValue(global.get().maxCall); });

    // Builds one switch bound to the bool that the member pointer selects. The translation key
    // also serves as the object name, so changing a label key changes the name by which the widget
    // can be found.
    auto toggle = [&](const char* label, bool GlobalAccountConfig::*field) {
        auto* control = new OrvoSwitch(QString::fromLatin1(label), global.get().*field);
        QObject::connect(control, &OrvoSwitch::toggled, control,
                         [edit, field](bool on) { edit([&](GlobalAccountConfig& g) { g.*field = on; }); });
        control->setObjectName(QString::fromLatin1(label));
        form->onRefresh([control, field, &global] { control->setValue(global.get().*field); });
        return control;
    };

    // Reading goes through shownDialplan but writing does not: the name is stored exactly as
    // picked, and no choice is stored as an empty string.
    auto dialplan = [&](const char* label, QString GlobalAccountConfig::*field) {
        auto* picker = SiteChoices::dialplanPicker(ref, QString::fromLatin1(label), shownDialplan(global.get().*field));
        QObject::connect(picker, &ComboboxField::changed, picker, [picker, edit, field] {
            const QString name = picker->value().value_or(QString());
            edit([&](GlobalAccountConfig& g) { g.*field = name; });
        });
        picker->setObjectName(QString::fromLatin1(label));
        form->onRefresh([picker, field, &global, &ref] {
            // The choices are replaced before the value is set, so that the stored name is applied
            // to the current dialplans and not to the previous list.
            picker->setValues(SiteChoices::dialplans(ref));
            picker->setValue(shownDialplan(global.get().*field));
        });
        return picker;
    };

    // The confirmation can be answered after the page has been closed. QPointer turns null when
    // the form is destroyed, which the callback checks before it does anything.
    QPointer<LiveForm> formGuard(form);
    auto* password = OrvoTextField::PasswordWithRefresh(global.get().voicemailPassword,
                                                        QStringLiteral("global.voicemail.password"), true);
    QObject::connect(password, &OrvoTextField::refreshRequested, password, [formGuard, edit] {
        PasswordUtils::confirmRefresh(
            formGuard,
            [formGuard, edit] {
                if (!formGuard)
                    return;
                // The code is generated only once the user has confirmed. The field is not touched
                // here: the new code goes into the configuration and comes back to the field
                // through the refresh step below.
                const QString code = PasswordUtils::generatePassword(4, true);
                edit([&](GlobalAccountConfig& g) { g.voicemailPassword = code; });
            },
            getTranslation(QStringLiteral("global.voicemail.password")));
    });
    password->setObjectName(QStringLiteral("voicemailPassword"));
    form->onRefresh([password, &global] { password->setValue(global.get().voicemailPassword); });

    OrvoTextField::Options emailOptions;
    emailOptions.validators = {emailValidator()};
    auto* email = OrvoTextField::Standard(global.get().email, QStringLiteral("global.recipient_email"), emailOptions);
    QObject::connect(email, &OrvoFieldBase::changed, email,
                     [edit](const QString& text) { edit([&](GlobalAccountConfig& g) { g.email = text; }); });
    email->setObjectName(QStringLiteral("recipientEmail"));
    form->onRefresh([email, &global] { email->setValue(global.get().email); });

    auto* firstColumn = new QWidget;
    auto* column = new QVBoxLayout(firstColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new OrvoContainer({language, ip}, QStringLiteral("global.general")));
    column->addWidget(new OrvoContainer({parking, parkingMusic}, QStringLiteral("global.parking")));
    column->addWidget(new OrvoContainer({ringInternal, ringExternal}, QStringLiteral("global.ringtunes")));
    // The stretch takes up the spare height, so the three containers stay together at the top of
    // the column.
    column->addStretch(1);

    auto* calls = new OrvoContainer(
        {hold, limit, toggle("global.use_zero_for_outgoing_calls", &GlobalAccountConfig::useZero),
         toggle("global.truncate_national_numbers", &GlobalAccountConfig::reduceToTenDigit),
         dialplan("global.dialplan_before_outgoing_call", &GlobalAccountConfig::execBeforeOutgoingCall),
         dialplan("global.dialplan_after_outgoing_call", &GlobalAccountConfig::execAfterOutgoingCall)},
        QStringLiteral("global.calls"));
    auto* voicemail = new OrvoContainer(
        {toggle("global.send_voice_messages_by_email", &GlobalAccountConfig::sendVoicemail),
         toggle("global.delete_voice_messages_received_by_email", &GlobalAccountConfig::deleteVoicemail),
         toggle("global.read_envelope_voicemail", &GlobalAccountConfig::readEnvelope),
         toggle("global.read_caller_number_voicemail", &GlobalAccountConfig::readCallerNumber), password, email},
        QStringLiteral("global.voicemail"));

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OrvoForm({firstColumn, calls, voicemail}));
    layout->addStretch(1);

    auto* scroll = new PlainScrollArea(form);
    scroll->setObjectName(QStringLiteral("globalScroll"));
    return BannerUtils::getWithBanner(scroll);
}

} // namespace halix::ui
