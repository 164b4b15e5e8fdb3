/*
 * Lists the stored fields of the phone test, giving the base class's two exits their own storage
 * names; without stored values it tests no users for "available".
 */
#include "models/dialplan/module/conditional/test_status/TestStatusModule.h"

namespace halix {

ModuleFieldList<TestStatusModule> TestStatusModule::ownFields()
{
    using M = TestStatusModule;
    return {
        json::defaulted<M>("UserTested", &M::users, QList<QString>()),
        json::optional<M>("PhoneAvailable", &ConditionalModule::onTrue),
        json::optional<M>("PhoneNotAvailable", &ConditionalModule::onFalse),
        json::defaulted<M>("type", &M::type, QStringLiteral("available")),
    };
}

} // namespace halix
