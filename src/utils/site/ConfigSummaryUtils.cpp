/*
 * Builds a plain-text summary of a configuration: counts, users with their SIP accounts, hotel
 * lines, groups and inbound routes. A small writer keeps the growing text, puts in the line
 * breaks, masks passwords and caches translations, while the builder decides which sections appear
 * and in what order. Records that refer to each other by name are joined through indexes made
 * beforehand, which hold pointers into the source lists, so those lists must stay unchanged during
 * the build.
 */
#include "utils/site/ConfigSummaryUtils.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace halix {

using namespace models;

// Of fixed length, so the masked text does not tell how long the password is.
const QString ConfigSummaryUtils::kMask = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");

namespace {

// Holds the translator by reference, so the translator must outlive the writer.
class Writer
{
public:
    Writer(const ConfigSummaryUtils::Translator& tr, bool reveal) : m_tr(tr), m_reveal(reveal) {}

    // Starts a new line: every line but the first follows a line break.
    QString& line()
    {
        // A flag rather than a test for empty text: a first line that is itself empty still
        // counts, so empty() followed by line("a") gives a line break and then "a".
        if (m_started)
            m_text += QLatin1Char('\n');
        m_started = true;
        return m_text;
    }
    void line(const QString& text) { line() += text; }
    void empty() { line(); }
    void field(const char* key, const QString& value)
    {
        QString& text = line();
        text += tr(key);
        text += QLatin1String(" : ");
        text += value;
    }
    // Leaves out the whole line, label included, when there is no value; field() would print the
    // label with nothing after it.
    void fieldIfAny(const char* key, const QString& value)
    {
        if (!value.isEmpty())
            field(key, value);
    }
    // Without `reveal` an empty password shows the mask too, so the text does not tell whether one
    // is set.
    void secret(const char* key, const QString& value) { field(key, m_reveal ? value : ConfigSummaryUtils::kMask); }
    void subtitle(const char* key) { line() += QStringLiteral("--- ") + tr(key) + QStringLiteral(" ---"); }
    void header(const char* key, int widening)
    {
        const QString title = tr(key);
        // With a widening of 3, a title of five characters gets a rule of eight signs, as long as
        // the title line with its "== " in front. With 0 the rule has five.
        const QString rule(title.size() + widening, QLatin1Char('='));
        line(rule);
        line() += QStringLiteral("== ") + title;
        line(rule);
        empty();
    }
    QString yesNo(bool value) const { return tr(value ? "shared.yes" : "shared.no"); }
    // The translation of a key, asked once per key.
    QString tr(const char* key) const
    {
        // The hash keeps the pointer itself, not the characters, so `key` must be a string literal
        // or other text that stays in place as long as the writer.
        auto found = m_translations.constFind(key);
        if (found == m_translations.constEnd())
            found = m_translations.insert(key, m_tr(QLatin1String(key)));
        return *found;
    }

    void device(const Device& d)
    {
        field("config_summary.sip_login", d.sip);
        secret("shared.password", d.password);
        fieldIfAny("shared.driver", d.driver);
        fieldIfAny("shared.mac", d.mac);
        fieldIfAny("shared.label", d.label);
        // With DHCP one line stands for the whole network block. Otherwise all four settings are
        // printed, even the empty ones.
        if (d.useDHCP) {
            line(tr("shared.ip") + QStringLiteral(" : DHCP"));
        } else {
            field("shared.ip", d.ip);
            field("config_summary.net_mask", d.netMask);
            field("shared.gateway", d.gateway);
            field("shared.dns", d.dns);
        }
    }

    QString text() const { return m_text; }

private:
    const ConfigSummaryUtils::Translator& m_tr;
    bool m_reveal;
    QString m_text;
    bool m_started = false;
    // By the key's address: a key written in two places may take two entries, never a wrong one.
    mutable QHash<const char*, QString> m_translations;
};

// The first record of each key.
template <class T, class F> QHash<QString, const T*> firstByKey(const QList<T>& list, F key)
{
    QHash<QString, const T*> index;
    index.reserve(list.size());
    for (const T& item : list) {
        const QString k = key(item);
        if (!index.contains(k))
            index.insert(k, &item);
    }
    return index;
}

} // namespace

QString ConfigSummaryUtils::buildText(const ConfigSummarySources& s, const Translator& tr, bool reveal)
{
    Writer w(tr, reveal);
    const auto devices = firstByKey(s.devices, [](const Device& d) { return d.name; });

    qsizetype withPhone = 0;
    qsizetype references = 0;
    // Users with two, one and no entries in `telRes` give a `withPhone` of 2 and a `references` of
    // 3, leaving one user without a phone.
    for (const User& user : s.users) {
        if (!user.telRes.isEmpty())
            ++withPhone;
        references += user.telRes.size();
    }

    w.header("config_summary.synthesis", 3);
    w.field("config_summary.registered_users", QString::number(s.users.size()));
    w.field("config_summary.users_with_phone", QString::number(withPhone));
    w.field("config_summary.users_without_phone", QString::number(s.users.size() - withPhone));
    w.empty();

    for (const User& user : s.users) {
        w.header("config_summary.user_account", 0);
        w.field("shared.name", user.name);
        w.field("shared.firstname", user.firstname);
        w.secret("shared.password", user.userPassword);
        w.secret("config_summary.voicemail_password", user.voicemailPswd);
        w.fieldIfAny("shared.email", user.email);
        w.fieldIfAny("shared.mobile", user.mobile);
        w.fieldIfAny("config_summary.secondary_phone", user.second);
        w.fieldIfAny("config_summary.internal_num", user.internalNum);
        w.fieldIfAny("shared.sda_in", user.sdaIn);
        w.fieldIfAny("shared.sda_out", user.sdaOut);
        for (const QString& name : user.telRes) {
            w.empty();
            w.subtitle("config_summary.sip_account");
            // A name that matches no device leaves the subtitle with nothing under it.
            if (const Device* device = devices.value(name))
                w.device(*device);
        }
        w.empty();
    }

    if (references != s.devices.size()) {
        QSet<QString> named;
        for (const User& user : s.users)
            for (const QString& name : user.telRes)
                named.insert(name);
        w.header("config_summary.used_devices", 0);
        for (const Device& device : s.devices)
            if (named.contains(device.name)) {
                w.device(device);
                w.empty();
            }
    }

    if (!s.rooms.isEmpty()) {
        w.header("hotel", 3);
        for (const Room& room : s.rooms) {
            w.field("shared.number", QString::number(room.number));
            w.fieldIfAny("shared.sda", room.sda);
            w.field("config_summary.sip_login", room.sip);
            w.secret("shared.password", room.pass);
            w.fieldIfAny("shared.driver", room.driver);
            w.fieldIfAny("shared.mac", room.mac);
            w.fieldIfAny("config_summary.comment", room.affName);
            w.empty();
        }
    }

    if (!s.groups.isEmpty()) {
        // Group members are stored by `username`, while the line printed for them shows
        // `userLogin`.
        const auto users = firstByKey(s.users, [](const User& u) { return u.username; });
        const QString internalNum = w.tr("config_summary.internal_num");
        w.header("homepage.user_groups", 0);
        for (const Group& group : s.groups) {
            w.subtitle("config_summary.group");
            w.field("shared.label", group.label);
            w.empty();
            for (const QString& member : group.users)
                if (const User* user = users.value(member))
                    w.line(user->userLogin + QStringLiteral(" ; ") + internalNum + QStringLiteral(" : ") +
                           user->internalNum);
            w.empty();
            w.field("shared.landline", w.yesNo(group.allowLocal));
            w.field("shared.mobile", w.yesNo(group.allowMobile));
            w.field("shared.international", w.yesNo(group.allowInternational));
            w.field("shared.int_mobile", w.yesNo(group.allowInternationalMobile));
            w.field("shared.surcharged", w.yesNo(group.allowSurcharged));
            w.field("shared.short", w.yesNo(group.allowShort));
            w.empty();
        }
    }

    // The section appears as soon as there is a user or a route, even if no user has an inbound
    // number and only the title is left.
    if (!s.users.isEmpty() || !s.routes.isEmpty()) {
        w.header("inbound_routes", 0);
        const QString forward = w.tr("config_summary.has_a_direct_forward_to");
        for (const User& user : s.users)
            if (!user.sdaIn.isEmpty())
                w.line(user.sdaIn + QLatin1Char(' ') + forward + QLatin1Char(' ') + user.name + QLatin1Char(' ') +
                       user.firstname);
        w.empty();
        const auto dialplans = firstByKey(s.dialplans, [](const Dialplan& d) { return d.name; });
        const QString directs = w.tr("config_summary.directs_to_dialplan");
        const QString conference = w.tr("inbound_routes.action.Conference");
        const QString none = w.tr("shared.none_m");
        for (const IncomingRoute& route : s.routes) {
            QString target;
            // The target of a conference route is fixed text, and its `dialplan` field is not
            // looked at.
            if (route.type == QStringLiteral("Conference")) {
                target = conference;
            } else {
                const Dialplan* dialplan = dialplans.value(route.dialplan);
                // A route to an unknown dialplan is still printed, with the translated "none" in
                // place of the label.
                target = directs + QLatin1Char(' ') + (dialplan ? dialplan->label : none);
            }
            // One line per number: a route with three numbers gives three lines with the same
            // target, and one without numbers gives none.
            for (const QString& number : route.sdas)
                w.line(number + QLatin1Char(' ') + target);
        }
    }
    return w.text();
}

} // namespace halix
