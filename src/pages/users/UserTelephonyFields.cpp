/*
 * Shows and edits how a user is reached by phone: numbers, devices, ringing, overflow and
 * displayed caller text. The constructor creates the selectors with empty lists and ends with
 * `refresh`, which first has `refreshChoices` compute the entries and then selects the values of
 * the record. Lists come from the account document and the admin configuration, either of which
 * may be absent. A choice is written through the panel's `edit`, and the form follows when
 * `refresh` is called with the resulting record.
 */
#include "pages/users/UserTelephonyFields.h"

#include "components/IconPainter.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoTextField.h"
#include "components/WidgetUtils.h"
#include "components/dialplan/DialplanPicker.h"
#include "controllers/AdminConfigController.h"
#include "pages/users/UserDetailPanel.h"
#include "utils/Console.h"
#include "utils/DateTimeUtils.h"
#include "utils/users/UserTelephonyUtils.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

using models::User;

namespace {

// The entry holds a function that builds a new row widget on each call, not a widget. Icon and
// text are captured by value because the function outlives this call.
ComboboxValue iconEntry(Icon icon, const QString& text)
{
    return ComboboxValue{[icon, text] {
                             auto* line = new QWidget;
                             auto* row = new QHBoxLayout(line);
                             row->setContentsMargins(0, 0, 0, 0);
                             row->setSpacing(8);
                             row->addWidget(new IconLabel(icon, color(colors::primary), {16, 16}));
                             row->addWidget(plainTextView(text), 1);
                             return line;
                         },
                         text, text};
}

// The optional first entry has an empty string as its key, so choosing it clears the stored
// number.
OrvoCombobox<QString>::Values textValues(const QStringList& keys, bool withNone)
{
    OrvoCombobox<QString>::Values values;
    if (withNone)
        values.append({QString(), ComboboxValue::Simple(translate(QStringLiteral("shared.none_m")))});
    for (const QString& key : keys)
        values.append({key, ComboboxValue::Simple(key)});
    return values;
}

// The key stored in the record is the dialplan's name, while its label is what the user sees.
// Without a document only the "none" entry remains.
OrvoCombobox<QString>::Values dialplanValues(const models::AccountConfig* document)
{
    OrvoCombobox<QString>::Values values;
    values.append({QString(), ComboboxValue::Simple(translate(QStringLiteral("shared.none_m")))});
    if (document)
        for (const Dialplan& dialplan : document->dialplans.allDialPlans)
            values.append({dialplan.name, ComboboxValue::Simple(dialplan.label)});
    return values;
}

// The fixed destinations and the dialplans share one list, and the chosen key is stored as it is
// in `noAnswer`. Changing a key here would leave records that already hold it without a matching
// entry.
OrvoCombobox<QString>::Values overflowValues(const models::AccountConfig* document)
{
    OrvoCombobox<QString>::Values values = {
        {QStringLiteral("VoiceMail"),
         iconEntry(Icon::tape_cassette_record, translate(QStringLiteral("users.voicemail")))},
        {QStringLiteral("HangUp"), iconEntry(Icon::hang_up, translate(QStringLiteral("shared.hangup")))},
        {QStringLiteral("mobile"), iconEntry(Icon::mobile_phone, translate(QStringLiteral("users.mobile_phone")))},
        {QStringLiteral("second"), iconEntry(Icon::phone, translate(QStringLiteral("users.secondary_phone")))},
        {QStringLiteral("test_all_modules"),
         iconEntry(Icon::graph, translate(QStringLiteral("users.test_all_modules")))},
    };
    if (document)
        for (const Dialplan& dialplan : document->dialplans.allDialPlans)
            values.append({dialplan.name, iconEntry(Icon::hierarchy, dialplan.label)});
    return values;
}

// The keys are text because two entries are words and the others durations: 90 seconds has the key
// `90` and a label made by `secondsToString(90)`.
OrvoCombobox<QString>::Values ringTimeValues()
{
    OrvoCombobox<QString>::Values values = {
        {QStringLiteral("Unlimited"), ComboboxValue::Simple(translate(QStringLiteral("shared.unlimited")))},
        {QStringLiteral("ByPass"), ComboboxValue::Simple(translate(QStringLiteral("users.bypass")))},
    };
    for (int seconds : {10, 15, 20, 25, 30, 60, 90, 120, 150, 180, 720})
        values.append({QString::number(seconds), ComboboxValue::Simple(DateTimeUtils::secondsToString(seconds))});
    return values;
}

} // namespace

// The slots and `m_panel` refer to the panel directly, so it must outlive this widget.
UserTelephonyFields::UserTelephonyFields(UserDetailPanel& panel, const User& user, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("userTelephony"));
    UserDetailPanel* owner = &panel;
    // Makes a selector that passes the chosen key to `set`. The list starts empty and is filled by
    // `refreshChoices`. Capturing `box` and `set` by value keeps them usable after this helper
    // returns.
    auto textChoice = [this, owner](const QString& label, std::function<void(User&, const QString&)> set,
                                    bool withSearch = true) {
        auto* box = OrvoCombobox<QString>::Standard({}, label, std::nullopt, true, std::nullopt, withSearch);
        connect(box, &ComboboxField::changed, this, [owner, set, box] {
            // This tests whether there is a selection, not whether the key is empty: the "none"
            // entry has an empty key and is still written.
            if (const std::optional<QString>& key = box->value())
                owner->edit([&](User& u) { set(u, *key); });
        });
        return box;
    };
    // The same arrangement for whole-number keys. Zero is a real key here, used for instance by
    // the call strategy, and passes the test because the optional holds a value.
    auto numberChoice = [this, owner](const QString& label, std::function<void(User&, qint64)> set) {
        auto* box = OrvoCombobox<qint64>::Standard({}, label, std::nullopt, true, std::nullopt, false);
        connect(box, &ComboboxField::changed, this, [owner, set, box] {
            if (const std::optional<qint64>& key = box->value())
                owner->edit([&](User& u) { set(u, *key); });
        });
        return box;
    };

    m_internal =
        textChoice(QStringLiteral("users.internal_number"), [](User& u, const QString& k) { u.internalNum = k; });
    m_internal->setObjectName(QStringLiteral("userInternalNumber"));
    m_sdaIn = textChoice(QStringLiteral("users.sda_in"), [](User& u, const QString& k) { u.sdaIn = k; });
    m_sdaIn->setObjectName(QStringLiteral("userSdaIn"));
    m_sdaOut = textChoice(QStringLiteral("users.sda_out"), [](User& u, const QString& k) { u.sdaOut = k; });
    m_sdaOut->setObjectName(QStringLiteral("userSdaOut"));
    m_forceDialplan =
        DialplanPicker::Standard(panel.context().container(), {}, QStringLiteral("users.force_dialplan"), std::nullopt);
    connect(m_forceDialplan, &ComboboxField::changed, this, [this, owner] {
        if (const std::optional<QString>& name = m_forceDialplan->value())
            owner->edit([&](User& u) { u.forceDialplan = *name; });
    });
    m_forceDialplan->setObjectName(QStringLiteral("userForceDialplan"));
    // Built with an empty list but with the user's phones already selected; the entries follow in
    // `refreshChoices`.
    m_phones = new OrvoMultiCombobox<QString>(QStringLiteral("users.phones"), {}, user.telRes);
    m_phones->setObjectName(QStringLiteral("userPhones"));
    connect(m_phones, &ComboboxField::changed, this, [this, owner] {
        // The whole selection replaces the stored list, so unticking a phone removes it from the
        // record.
        const QList<QString> ticked = m_phones->selected();
        owner->edit([&](User& u) { u.telRes = ticked; });
    });
    m_strategy = numberChoice(QStringLiteral("users.call_strategy"), [](User& u, qint64 k) { u.ringOnlyFree = k; });
    m_display = numberChoice(QStringLiteral("users.display"), [](User& u, qint64 k) { u.viewRealName = k; });
    m_display->setObjectName(QStringLiteral("userDisplay"));
    {
        OrvoTextField::Options options;
        options.mandatory = true;
        m_custom = OrvoTextField::Standard(displayedText(user), QStringLiteral("shared.custom"), options);
        m_custom->setObjectName(QStringLiteral("userCustomDisplay"));
        connect(m_custom, &OrvoFieldBase::changed, this, [owner](const QString& typed) {
            owner->edit([&](User& u) {
                // Display choices 2 to 4 make this field show the username or a number. Checking
                // the choice in the record being edited keeps such text from overwriting the
                // custom name.
                if (u.viewRealName == 1)
                    u.userCIDName = typed;
            });
        });
    }
    m_ringTime = textChoice(QStringLiteral("users.ring_time"), [](User& u, const QString& k) { u.ringTime = k; });
    m_overflow = textChoice(
        QStringLiteral("users.overflow"), [](User& u, const QString& k) { u.noAnswer = k; }, false);
    m_overflow->setObjectName(QStringLiteral("userOverflow"));
    m_maxCalls = numberChoice(QStringLiteral("users.max_calls"), [](User& u, qint64 k) { u.maxCall = k; });
    m_chanSpy = new OrvoMultiCombobox<QString>(QStringLiteral("users.chan_spy"), {}, user.chanSpy);
    m_chanSpy->setObjectName(QStringLiteral("userChanSpy"));
    connect(m_chanSpy, &ComboboxField::changed, this, [this, owner] {
        const QList<QString> ticked = m_chanSpy->selected();
        owner->edit([&](User& u) { u.chanSpy = ticked; });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({new OrvoContainer({m_internal, m_sdaIn, m_sdaOut, m_forceDialplan}),
                                               new OrvoContainer({m_phones, m_strategy, m_display, m_custom}),
                                               new OrvoContainer({m_ringTime, m_overflow, m_maxCalls, m_chanSpy})}));
    // Must come last: it touches each selector created above, and until it runs the single-choice
    // ones have neither entries nor a value.
    refresh(user);
}

// Choice 1 is the text typed by the user and 2 to 4 are taken from other fields: with choice 3 and
// the internal number `201`, the result is `201`. A value outside 1 to 4 falls back to the custom
// name.
QString UserTelephonyFields::displayedText(const User& user)
{
    switch (user.viewRealName) {
    case 1:
        return user.userCIDName;
    case 2:
        return user.username;
    case 3:
        return user.internalNum;
    case 4:
        return user.sdaOut;
    default:
        return user.userCIDName;
    }
}

void UserTelephonyFields::refreshChoices(const User& user)
{
    const auto document = m_panel.document();
    const auto& params = m_panel.context().container().get(adminConfigControllerProvider).get();
    // Without a document the user list is empty, so the number lists are computed as if there were
    // no other users and the listening list has no entries.
    const QList<User> users = document ? document->users.allUsers : QList<User>{};
    // Without an admin configuration the three number lists are left as they were, while the
    // remaining lists are still renewed.
    if (params) {
        QStringList numbers;
        // If the computation throws, `numbers` is still empty. The error goes to the console and
        // the internal number list is emptied, but the rest of the form is filled as usual.
        try {
            numbers = UserTelephonyUtils::freeInternalNumbers(*params, users, user.username);
        } catch (const std::exception& e) {
            Console::write(QStringLiteral("UserTelephonyFields error : ") + QString::fromUtf8(e.what()));
        }
        // No "none" entry is offered for the internal number, unlike the two lists below.
        m_internal->setValues(textValues(numbers, false));
        m_sdaIn->setValues(textValues(UserTelephonyUtils::freeIncomingSdas(*params, users, user.username), true));
        m_sdaOut->setValues(textValues(UserTelephonyUtils::outgoingSdas(*params), true));
    }
    m_forceDialplan->setValues(dialplanValues(document.get()));
    m_overflow->setValues(overflowValues(document.get()));
    m_strategy->setValues({{0, ComboboxValue::Simple(translate(QStringLiteral("users.ring_all")))},
                           {1, ComboboxValue::Simple(translate(QStringLiteral("users.free_phone_only")))}});
    m_display->setValues({{1, ComboboxValue::Simple(translate(QStringLiteral("shared.custom")))},
                          {2, ComboboxValue::Simple(translate(QStringLiteral("shared.username")))},
                          {3, ComboboxValue::Simple(translate(QStringLiteral("users.internal_number")))},
                          {4, ComboboxValue::Simple(translate(QStringLiteral("users.sda_out")))}});
    m_ringTime->setValues(ringTimeValues());
    OrvoCombobox<qint64>::Values calls;
    // Gives 100 entries, from 0 to 99. Zero is stored as a number but labelled as unlimited.
    for (qint64 n = 0; n <= 99; ++n)
        calls.append(
            {n, ComboboxValue::Simple(n == 0 ? translate(QStringLiteral("shared.unlimited")) : QString::number(n))});
    m_maxCalls->setValues(calls);
    OrvoMultiCombobox<QString>::Values phones;
    if (document)
        for (const models::Device& device :
             UserTelephonyUtils::freeDevices(document->devices.allDevices, users, user.username))
            phones.append({device.name, ComboboxValue::Simple(device.label)});
    m_phones->setValues(phones);
    OrvoMultiCombobox<QString>::Values everyone;
    everyone.reserve(users.size());
    // The list is not filtered, so the user being edited appears in it too.
    for (const User& other : users)
        everyone.append({other.username, ComboboxValue::Simple(other.name + QLatin1Char(' ') + other.firstname)});
    m_chanSpy->setValues(everyone);
}

void UserTelephonyFields::refresh(const User& user)
{
    // The entries are renewed before the values are set, so each value is looked up among the
    // current choices and not those of an earlier record.
    refreshChoices(user);
    m_internal->setValue(user.internalNum);
    m_sdaIn->setValue(user.sdaIn);
    m_sdaOut->setValue(user.sdaOut);
    m_forceDialplan->setValue(user.forceDialplan);
    // An unchanged selection is left alone instead of being set again.
    if (m_phones->selected() != user.telRes)
        m_phones->setSelected(user.telRes);
    // Any stored value other than 1 is shown as ringing all phones; a 2, for example, selects
    // entry 0. The record itself is not corrected.
    m_strategy->setValue(user.ringOnlyFree == 1 ? 1 : 0);
    // An unknown choice, such as 0 or 5, leaves the selector without a selection. The custom field
    // is then disabled and shows the custom name.
    m_display->setValue(user.viewRealName >= 1 && user.viewRealName <= 4 ? std::optional<qint64>(user.viewRealName)
                                                                         : std::nullopt);
    m_custom->setEnabled(user.viewRealName == 1);
    m_custom->setValue(displayedText(user));
    m_ringTime->setValue(user.ringTime);
    m_overflow->setValue(user.noAnswer);
    m_maxCalls->setValue(user.maxCall);
    if (m_chanSpy->selected() != user.chanSpy)
        m_chanSpy->setSelected(user.chanSpy);
}

} // namespace halix::ui
