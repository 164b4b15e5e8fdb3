/*
 * Lists the stored keys of the variable condition: the exits, the tested variable, the comparison
 * and its operand.
 */
#include "models/dialplan/module/conditional/var_condition/VarConditionModule.h"

namespace halix {

ModuleFieldList<VarConditionModule> VarConditionModule::ownFields()
{
    using M = VarConditionModule;
    // The fallbacks CustomDynamic and Equal repeat the member initialisers in the header; change
    // both places together.
    return {
        json::optional<M>("OnTrue", &ConditionalModule::onTrue),
        json::optional<M>("OnFalse", &ConditionalModule::onFalse),
        json::defaulted<M>("VariableType", &M::variableType, QStringLiteral("CustomDynamic")),
        json::optional<M>("CustomVar", &M::customVar),
        json::defaulted<M>("Operation", &M::operation, QStringLiteral("Equal")),
        json::optional<M>("Value", &M::value),
    };
}

} // namespace halix
