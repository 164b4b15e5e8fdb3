/*
 * Describes how the advanced menu and its entries are stored as JSON, and picks the key for a new
 * entry.
 */
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"

#include "models/dialplan/module/conditional/ChoiceKeys.h"

namespace halix {

const json::Fields<AdvancedRAIChoice>& AdvancedRAIChoice::jsonFields()
{
    // Built on the first call and kept, since callers get a reference to it.
    static const json::Fields<AdvancedRAIChoice> fields{
        json::required("Key", &AdvancedRAIChoice::key),
        json::required("Value", &AdvancedRAIChoice::value),
    };
    return fields;
}

ModuleFieldList<AdvancedRAIModule> AdvancedRAIModule::ownFields()
{
    using M = AdvancedRAIModule;
    // A module without "TimeOut" or "AllChoix" reads as 0 and an empty list.
    return {
        json::defaulted<M>("TimeOut", &M::timeout, qint64(0)),
        json::optional<M>("Message", &M::message),
        json::optional<M>("Variable", &M::variable),
        json::defaulted<M>("AllChoix", &M::allChoices, QList<AdvancedRAIChoice>()),
        json::optional<M>("OnSuccess", &ConditionalModule::onTrue),
        json::optional<M>("OnError", &ConditionalModule::onFalse),
    };
}

QString AdvancedRAIModule::findAvailableChoiceKey() const
{
    // The qualifier is needed because this method's name hides the free function.
    return halix::findAvailableChoiceKey(choiceKeys(allChoices));
}

} // namespace halix
