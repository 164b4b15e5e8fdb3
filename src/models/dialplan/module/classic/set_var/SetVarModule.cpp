/*
 * Ties the variable's name, type and value to stored keys; the type defaults to "Dynamic", as in
 * the header, while name and value are optional.
 */
#include "models/dialplan/module/classic/set_var/SetVarModule.h"

namespace halix {

ModuleFieldList<SetVarModule> SetVarModule::ownFields()
{
    using M = SetVarModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::optional<M>("Variable", &M::variable),
        json::defaulted<M>("VariableType", &M::variableType, QStringLiteral("Dynamic")),
        json::optional<M>("Value", &M::value),
    };
}

} // namespace halix
