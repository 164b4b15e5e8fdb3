/*
 * Builds the edit form of the ring group. Members are edited in two places: a user choice that
 * changes who is in the list, and a table with a row of check boxes for each member. Both act on
 * allChild, so the list may have changed by the time a check box is applied; its write therefore
 * checks that its row still holds the same member.
 */
#include "models/dialplan/module/classic/group/GroupModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

namespace {
using F = ModuleFormFields;

// One check box column of the members table: its id part, its label key, its icon and the
// GroupUser member it shows and sets.
struct Flag
{
    const char* key;
    const char* tooltipKey;
    ModuleIcon icon;
    bool GroupUser::*field;
};

// The order here sets the column order, for the headings and the check boxes alike. Adding a flag
// here is enough to give it both.
constexpr Flag kFlags[] = {
    {"callTel", "dialplans.modules.user_call.phone", ModuleIcons::phone_idle, &GroupUser::callTel},
    {"callMobile", "dialplans.modules.user_call.mobile", ModuleIcons::mobile_phone, &GroupUser::callMobile},
    {"callSecondary", "dialplans.modules.user_call.secondary_phone", ModuleIcons::phone, &GroupUser::callSecondary},
};

// Sets one flag of the member at `row`, while that row still holds the member it showed.
ModuleWrite flagWrite(qsizetype row, QString name, bool GroupUser::*field)
{
    // Captures by value, because the write runs after the form has been built.
    return [row, name, field](const DialplanModule& current, const ControlValue& value) -> ModulePtr {
        const auto* group = dynamic_cast<const GroupModule*>(&current);
        const bool* on = std::get_if<bool>(&value);
        // The order matters: the pointers are tested before use and the row before it is indexed.
        // If row 1 was built for bob and bob has since been removed, row 1 may now hold carol; the
        // names differ, nullptr is returned and carol's flags are left alone.
        if (!group || !on || row >= group->allChild.size() || group->allChild[row].name != name)
            return nullptr;
        // The current module is const, so the flag is set on a copy, which is returned as the
        // result.
        return copyWith(*group, [&](GroupModule& copy) { copy.allChild[row].*field = *on; });
    };
}

// One row per member, by position: its user's text (the stored name for an unknown user)
// and a check box per flag.
ModuleControl membersTable(const GroupModule& module, const ModuleFormContext& context)
{
    ModuleControl table;
    table.kind = ControlKind::Table;
    table.id = QStringLiteral("members");
    table.label = QStringLiteral("users");
    for (const Flag& flag : kFlags)
        table.entries.append(
            {QString::fromLatin1(flag.key), FormText::key(QString::fromLatin1(flag.tooltipKey)), flag.icon});
    for (qsizetype i = 0; i < module.allChild.size(); ++i) {
        const GroupUser& member = module.allChild[i];
        // Falls back to the stored name, so a member missing from context.users still gets a
        // readable row.
        QString text = member.name;
        for (const auto& user : context.users) {
            if (user.username == member.name) {
                text = user.toString();
                break;
            }
        }
        // Gives ids such as allChild[0] for the row and allChild[0].callTel for its first check
        // box, unique within the table.
        const QString rowId = QStringLiteral("allChild[%1]").arg(i);
        QList<ModuleControl> checks;
        for (const Flag& flag : kFlags)
            checks.append(F::switchField(rowId + QLatin1Char('.') + QLatin1String(flag.key),
                                         QString::fromLatin1(flag.tooltipKey), member.*flag.field,
                                         flagWrite(i, member.name, flag.field)));
        ModuleControl row = F::row(rowId, std::move(checks));
        row.label = text;
        // The label is a person's name or username and not a translation key.
        row.translateLabel = false;
        table.children.append(std::move(row));
    }
    return table;
}
} // namespace

ModuleConfig GroupModule::getConfig(const ModuleFormContext& context) const
{
    // Offers 0 to 360 seconds in steps of 5, plus 720 as a single extra value beyond the range.
    const DurationSpec ring{
        .min = 0, .max = 360, .step = 5, .withUnlimited = true, .extra = {720}, .shortForm = true, .search = true};
    QList<ModuleControl> general{
        F::labelField(*this),
        F::enumChoice<GroupModuleStrategy>(
            QStringLiteral("strategy"), QStringLiteral("dialplans.modules.group.call_strategy"), strategy,
            writeAs<GroupModule, QString>([](GroupModule& m, const QString& v) { m.strategy = v; })),
        F::durationChoice(
            QStringLiteral("ringTime"), QStringLiteral("shared.ring_duration"), ringTime, ring,
            writeAs<GroupModule, QString>([](GroupModule& m, const QString& v) { m.ringTime = F::seconds(v); })),
        F::noteField(*this, 1),
    };
    QList<ModuleControl> configuration{
        F::musicChoice(QStringLiteral("moh"), QStringLiteral("shared.music"), moh, context,
                       writeAs<GroupModule, QString>([](GroupModule& m, const QString& v) { m.moh = v; })),
        F::switchField(QStringLiteral("detectMobile"), QStringLiteral("dialplans.modules.group.detect_mobile"),
                       detectMobile, writeAs<GroupModule, bool>([](GroupModule& m, bool v) { m.detectMobile = v; })),
        F::switchField(QStringLiteral("blockMissedCall"), QStringLiteral("dialplans.modules.group.block_missed_call"),
                       blockMissedCall,
                       writeAs<GroupModule, bool>([](GroupModule& m, bool v) { m.blockMissedCall = v; })),
    };
    // The user choice takes plain names, so they are pulled out of the members in list order.
    QStringList memberNames;
    for (const GroupUser& member : allChild)
        memberNames.append(member.name);
    const QSet<QString> known = F::usernames(context);
    QList<ModuleControl> members{
        F::usersChoice<GroupModule>(QStringLiteral("allChild"), QStringLiteral("users"), memberNames, context,
                                    [known](GroupModule& m, const QString& tapped) {
                                        // The two callbacks let toggle work on GroupUser entries:
                                        // one reads a member's name, the other makes a new member
                                        // from a name, with the struct's defaults of phone on and
                                        // the other two flags off.
                                        m.allChild = UserSelection::toggle(
                                            known, m.allChild, tapped, [](const GroupUser& g) { return g.name; },
                                            [](const QString& name) { return GroupUser{name}; });
                                    }),
        membersTable(*this, context),
    };
    return {{{QStringLiteral("shared.general"), true, general},
             {QStringLiteral("shared.configuration"), true, configuration},
             {QStringLiteral("users"), true, members}},
            2};
}

} // namespace halix
