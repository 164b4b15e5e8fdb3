/*
 * Lists the numbers and devices that can be given to a user. The three "free" methods share one
 * pattern: heldByOthers gathers what the other users hold, then the full list is filtered against
 * that set in its own order. The user's own values stay in the result, so a current choice remains
 * selectable.
 */
#include "utils/users/UserTelephonyUtils.h"

#include <QSet>

namespace halix {

using namespace models;

namespace {

// `field` receives the set itself instead of returning a value, which lets one user add several
// entries, as freeDevices needs. A username that matches nobody makes the values of all users
// count as held.
template <class F> QSet<QString> heldByOthers(const QList<User>& users, const QString& username, F field)
{
    QSet<QString> held;
    for (const User& user : users)
        if (user.username != username)
            field(user, held);
    return held;
}

} // namespace

QStringList UserTelephonyUtils::freeInternalNumbers(const AdminConfig& params, const QList<User>& users,
                                                    const QString& username)
{
    const QList<qint64> numbers = params.getAllInternalNumbers();
    const QSet<QString> held =
        heldByOthers(users, username, [](const User& u, QSet<QString>& out) { out.insert(u.internalNum); });
    QStringList out;
    out.reserve(numbers.size());
    // Numbers are compared as text: 101 is withheld only by an internalNum of exactly "101".
    for (qint64 n : numbers) {
        QString text = QString::number(n);
        if (!held.contains(text))
            out.append(std::move(text));
    }
    return out;
}

QStringList UserTelephonyUtils::freeIncomingSdas(const AdminConfig& params, const QList<User>& users,
                                                 const QString& username)
{
    const QSet<QString> held =
        heldByOthers(users, username, [](const User& u, QSet<QString>& out) { out.insert(u.sdaIn); });
    QStringList out;
    for (const SDA& sda : params.allSda)
        if (!held.contains(sda.number))
            out.append(sda.number);
    return out;
}

QStringList UserTelephonyUtils::outgoingSdas(const AdminConfig& params)
{
    // No filter applies here, so several users can share an outgoing number.
    QStringList out;
    for (const SDA& sda : params.allSda)
        out.append(sda.number);
    return out;
}

QList<Device> UserTelephonyUtils::freeDevices(const QList<Device>& devices, const QList<User>& users,
                                              const QString& username)
{
    // Devices are matched by name, and each name in a user's telRes withholds one.
    const QSet<QString> held = heldByOthers(users, username, [](const User& u, QSet<QString>& out) {
        for (const QString& name : u.telRes)
            out.insert(name);
    });
    QList<Device> out;
    for (const Device& device : devices)
        if (!held.contains(device.name))
            out.append(device);
    return out;
}

} // namespace halix
