/*
 * Builds the one-page edit form of the phone test, where the kind of test is replaced as a whole
 * and the user list changes by one tapped name at a time.
 */
#include "models/dialplan/module/conditional/test_status/TestStatusModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig TestStatusModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = TestStatusModule;
    // Captured by value below, so the callback works with the usernames known when the form was
    // built. The list it toggles is the current one in `m`.
    const QSet<QString> known = F::usernames(context);
    QList<ModuleControl> controls{
        F::labelField(*this),
        F::enumChoice<TestStatusType>(QStringLiteral("type"), QStringLiteral("shared.test"), type,
                                      writeAs<M, QString>([](M& m, const QString& v) { m.type = v; })),
        F::usersChoice<M>(
            QStringLiteral("users"), QStringLiteral("users"), users, context,
            [known](M& m, const QString& tapped) { m.users = UserSelection::toggle(known, m.users, tapped); }),
        F::noteField(*this, 1),
    };
    return {{{QStringLiteral("shared.general"), true, controls}}, 0};
}

} // namespace halix
