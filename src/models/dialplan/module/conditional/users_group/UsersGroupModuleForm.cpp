/*
 * Builds the one-section edit form of the users-group condition, offering the users of the given
 * context.
 */
#include "models/dialplan/module/conditional/users_group/UsersGroupModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig UsersGroupModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = UsersGroupModule;
    // Captured by value in the writer below, so it outlives this call. Each tap toggles against
    // the record's list at that moment.
    const QSet<QString> known = F::usernames(context);
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::usersChoice<M>(
            QStringLiteral("allChild"), QStringLiteral("users"), allChild, context,
            [known](M& m, const QString& tapped) { m.allChild = UserSelection::toggle(known, m.allChild, tapped); }),
        F::noteField(*this, 3),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
