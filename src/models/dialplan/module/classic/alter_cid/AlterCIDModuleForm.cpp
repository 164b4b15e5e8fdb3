/*
 * Builds the edit form for the caller ID module. getConfig fills each control with the module's
 * present value and pairs it with a write that sets one member on whichever AlterCIDModule it is
 * handed, so the const module that built the form is not changed by it.
 */
#include "models/dialplan/module/classic/alter_cid/AlterCIDModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig AlterCIDModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    using M = AlterCIDModule;
    // Both text writes assign to a std::optional, so clearing a field stores an empty string and
    // not an absent value.
    QList<ModuleControl> configuration{
        F::enumChoice<AlterCIDAction>(QStringLiteral("action"), QStringLiteral("shared.action"), action,
                                      writeAs<M, QString>([](M& m, const QString& v) { m.action = v; })),
        F::textField(QStringLiteral("callerIDName"), QStringLiteral("shared.name"), callerIDName,
                     writeAs<M, QString>([](M& m, const QString& v) { m.callerIDName = v; })),
        F::textField(QStringLiteral("callerIDNumber"), QStringLiteral("shared.number"), callerIDNumber,
                     writeAs<M, QString>([](M& m, const QString& v) { m.callerIDNumber = v; })),
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
