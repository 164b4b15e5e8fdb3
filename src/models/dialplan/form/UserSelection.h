#pragma once

// The one rule for the lists of users a module keeps (group members, queue agents, tested
// users, listed users): a tap toggles one user in the stored list. The stored order is kept,
// a newly checked user is appended and an unchecked one removed; a stored name that is no
// user of the site, or a second entry of one user, leaves the list at that change. A kept
// member is kept as it is (with its flags).

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace halix {

class UserSelection
{
public:
    // `users`: the site's usernames; `nameOf(member)` its username; `make(username)` a new
    // member.
    template <class Member, class NameOf, class Make>
    static QList<Member> toggle(const QSet<QString>& users, const QList<Member>& stored, const QString& tapped,
                                NameOf nameOf, Make make)
    {
        QList<Member> out;
        QSet<QString> seen;
        bool wasSelected = false;
        for (const Member& member : stored) {
            const QString name = nameOf(member);
            if (!users.contains(name) || seen.contains(name))
                continue;
            seen.insert(name);
            if (name == tapped) {
                wasSelected = true;
                continue;
            }
            out.append(member);
        }
        if (!wasSelected && users.contains(tapped))
            out.append(make(tapped));
        return out;
    }

    // The users tapped between the selection a form showed and the one it reported: the
    // ones that left it, then the ones that joined it, in the reported order.
    static QStringList taps(const QStringList& shown, const QStringList& reported)
    {
        QStringList out;
        for (const QString& name : shown)
            if (!reported.contains(name))
                out.append(name);
        for (const QString& name : reported)
            if (!shown.contains(name) && !out.contains(name))
                out.append(name);
        return out;
    }

    // The same over plain lists of usernames.
    static QStringList toggle(const QSet<QString>& users, const QStringList& stored, const QString& tapped)
    {
        return toggle(
            users, QList<QString>(stored), tapped, [](const QString& n) { return n; },
            [](const QString& n) { return n; });
    }
};

} // namespace halix
