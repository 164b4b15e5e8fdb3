#include "models/dialplan/module/conditional/day_night/DayNightModule.h"

namespace halix {

ModuleFieldList<DayNightModule> DayNightModule::ownFields()
{
    using M = DayNightModule;
    return {
        json::defaulted<M>("Number", &M::number, QStringLiteral("*51")),
        json::optional<M>("Internal", &ConditionalModule::onTrue),
        json::optional<M>("External", &ConditionalModule::onFalse),
    };
}

QString DayNightModule::numberForCode(const QString& code)
{
    return code.mid(1);
}

bool DayNightModule::numberNamesCode(const QString& number, const QString& code)
{
    if (code.isEmpty())
        return false;
    return number == code || (code.size() > 1 && code.startsWith(u'*') && number == code.mid(1));
}

} // namespace halix
