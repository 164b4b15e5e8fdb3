/*
 * Finds free numbers for a new user and removes a deleted user's name from the whole site
 * configuration. Both searches put the texts in use in a set, then count upwards until a number's
 * text is missing from it. The deletion reads each section from the original, edits a local list
 * and writes that into a copy, so the caller's document stays as it was. Dialplan modules are held
 * through pointers, so a module to be cleared is replaced by an altered copy, which clearedModule
 * builds.
 */
#include "utils/users/UsersUtils.h"

#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/classic/group/GroupModule.h"
#include "models/dialplan/module/classic/user_call/UserCallModule.h"
#include "models/dialplan/module/conditional/test_status/TestStatusModule.h"
#include "models/dialplan/module/conditional/users_group/UsersGroupModule.h"
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"

#include <QSet>

#include <algorithm>

namespace halix {

using namespace models;

qint64 UsersUtils::firstFreeInternalNumber(const AdminConfig& params, const QList<User>& users)
{
    if (params.plageMax < params.plageMin)
        return -1;
    QSet<QString> taken;
    taken.reserve(users.size());
    for (const User& user : users)
        taken.insert(user.internalNum);
    // Each user blocks at most one number: a free one is among the first users + 1.
    qint64 n = params.plageMin;
    // Counts candidates, not users: with 100 and 101 taken in a range from 100 to 199, the third
    // look returns 102. Texts that aren't numbers, or lie outside the range, block nothing.
    for (qsizetype looked = 0; looked <= users.size(); ++looked) {
        if (!taken.contains(QString::number(n)))
            return n;
        // plageMax itself is tested before this exit, so the range includes both ends, and n never
        // steps past it, even at the largest qint64.
        if (n == params.plageMax)
            break;
        ++n;
    }
    return -1;
}

qint64 UsersUtils::firstFreeUserNumber(const QList<User>& users)
{
    QSet<QString> names;
    for (const User& user : users)
        names.insert(user.username);
    qint64 n = 1;
    // Ends because the set is finite. With "User1" and "User3" taken it gives 2; "User01" would
    // not block 1, since whole names are compared.
    while (names.contains(QStringLiteral("User") + QString::number(n)))
        ++n;
    return n;
}

namespace {

// The module with every reference to `name` cleared, or null when it holds none.
ModulePtr clearedModule(const DialplanModule& module, const QString& name)
{
    // A null return tells withoutUser to keep the module it has; a copy is made only once a
    // reference is found.
    if (const auto* m = dynamic_cast<const UserCallModule*>(&module)) {
        if (!m->user || *m->user != name)
            return nullptr;
        return copyWith(*m, [](UserCallModule& c) { c.user = QString(); });
    }
    if (const auto* m = dynamic_cast<const VoicemailModule*>(&module)) {
        if (m->destination != name)
            return nullptr;
        // A voicemail is not left empty: it falls back to the "EntrepriseVm" destination.
        return copyWith(*m, [](VoicemailModule& c) { c.destination = QStringLiteral("EntrepriseVm"); });
    }
    if (const auto* m = dynamic_cast<const ExtendedQueueModule*>(&module)) {
        if (!m->agents.contains(name))
            return nullptr;
        return copyWith(*m, [&](ExtendedQueueModule& c) { c.agents.removeAll(name); });
    }
    if (const auto* m = dynamic_cast<const GroupModule*>(&module)) {
        const auto named = [&](const GroupUser& member) { return member.name == name; };
        if (std::none_of(m->allChild.begin(), m->allChild.end(), named))
            return nullptr;
        return copyWith(*m, [&](GroupModule& c) { c.allChild.removeIf(named); });
    }
    if (const auto* m = dynamic_cast<const TestStatusModule*>(&module)) {
        if (!m->users.contains(name))
            return nullptr;
        return copyWith(*m, [&](TestStatusModule& c) { c.users.removeAll(name); });
    }
    if (const auto* m = dynamic_cast<const UsersGroupModule*>(&module)) {
        if (!m->allChild.contains(name))
            return nullptr;
        return copyWith(*m, [&](UsersGroupModule& c) { c.allChild.removeAll(name); });
    }
    // Other module types are taken to hold no user name, so a new type that does needs its own
    // branch above.
    return nullptr;
}

} // namespace

AccountConfig UsersUtils::withoutUser(const AccountConfig& document, const QString& name)
{
    AccountConfig next = document;

    // 1. Other users: listen-in lists and Internal keys.
    QList<User> users = document.users.allUsers;
    for (qsizetype i = 0; i < users.size(); ++i) {
        const User& user = std::as_const(users)[i];
        if (user.username == name)
            continue;
        const bool spies = user.chanSpy.contains(name);
        const bool keyed = std::any_of(user.blfKeys.begin(), user.blfKeys.end(), [&](const BlfKey& key) {
            // The type test matters: another kind of key may have the same text as its action, and
            // it stays.
            return key.type == static_cast<qint64>(BlfKeyTypeEnum::Internal) && key.action == name;
        });
        if (!spies && !keyed)
            continue;
        User changed = json::copyWith(user, [&](User& copy) {
            copy.chanSpy.removeAll(name);
            // The key is blanked in place rather than removed, so the keys after it keep their
            // positions: clearing the second of four still leaves four.
            for (BlfKey& key : copy.blfKeys)
                if (key.type == static_cast<qint64>(BlfKeyTypeEnum::Internal) && key.action == name)
                    key = BlfKey{0, QString(), QString()};
        });
        users[i] = std::move(changed);
    }

    // 5. The record itself: the first one with that name.
    for (qsizetype i = 0; i < users.size(); ++i)
        if (std::as_const(users)[i].username == name) {
            // One record at most goes; the break also ends the loop before its index could skip
            // the element that moved down.
            users.removeAt(i);
            break;
        }
    next.users.allUsers = users;

    // 2. Groups.
    if (std::any_of(document.groups.allGroups.begin(), document.groups.allGroups.end(),
                    [&](const Group& g) { return g.users.contains(name); })) {
        QList<Group> groups = document.groups.allGroups;
        for (Group& group : groups)
            group.users.removeAll(name);
        next.groups.allGroups = groups;
    }

    // 3. Contact groups.
    const auto member = [&](const ContactGroupUser& u) { return u.username == name; };
    if (std::any_of(
            document.contactGrps.listeGroupes.begin(), document.contactGrps.listeGroupes.end(),
            [&](const ContactGroup& g) { return std::any_of(g.listUsers.begin(), g.listUsers.end(), member); })) {
        QList<ContactGroup> groups = document.contactGrps.listeGroupes;
        // Going through as_const avoids detaching listUsers, whose storage Qt shares with the
        // document until a write; only a group that holds the name gets its own copy.
        for (ContactGroup& group : groups)
            if (std::any_of(std::as_const(group.listUsers).begin(), std::as_const(group.listUsers).end(), member))
                group.listUsers.removeIf(member);
        next.contactGrps.listeGroupes = groups;
    }

    // 4. Dialplans: modules naming the user, and the dialplan access list.
    QList<Dialplan> dialplans = document.dialplans.allDialPlans;
    bool dialplansChanged = false;
    for (qsizetype d = 0; d < dialplans.size(); ++d) {
        const Dialplan& plan = std::as_const(dialplans)[d];
        QList<ModulePtr> modules = plan.modules;
        bool modulesChanged = false;
        for (qsizetype m = 0; m < modules.size(); ++m) {
            const ModulePtr& module = std::as_const(modules)[m];
            if (!module)
                continue;
            if (ModulePtr cleared = clearedModule(*module, name)) {
                // Only the pointer in this local list changes; the original document still points
                // to the unaltered module.
                modules[m] = std::move(cleared);
                modulesChanged = true;
            }
        }
        const bool allowed = plan.allowedUsers.contains(name);
        if (!modulesChanged && !allowed)
            continue;
        Dialplan changed = plan;
        if (modulesChanged)
            changed.modules = modules;
        changed.allowedUsers.removeAll(name);
        dialplans[d] = std::move(changed);
        dialplansChanged = true;
    }
    if (dialplansChanged)
        next.dialplans.allDialPlans = dialplans;

    return next;
}

} // namespace halix
