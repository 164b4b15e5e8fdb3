/*
 * Lists the stored fields of the key-reading module and decides which outputs it shows. The exits
 * live in the base class and only get their own storage names here.
 */
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"

#include "models/dialplan/DialplanModuleUtils.h"

namespace halix {

ModuleFieldList<ReadKeysModule> ReadKeysModule::ownFields()
{
    using M = ReadKeysModule;
    // The defaults equal the member initialisers in the header; change both together.
    return {
        json::defaulted<M>("Size", &M::size, qint64(1)),
        json::defaulted<M>("TimeOut", &M::timeout, qint64(15)),
        json::optional<M>("Variable", &M::variable),
        json::defaulted<M>("VariableType", &M::variableType, QStringLiteral("Static")),
        json::optional<M>("OnReadOk", &ConditionalModule::onTrue),
        json::optional<M>("OnTimeOut", &ConditionalModule::onFalse),
    };
}

QList<ModuleOutput> ReadKeysModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    // Only the time limit decides; a target left in `onFalse` does not bring the second output
    // back.
    if (timeout != 0)
        return ConditionalModule::getOutputs(ref, height);
    return {ModuleOutput(ModuleOutputCondition(color(), kType.icon, QStringLiteral("onTrue")),
                         DialplanModuleUtils::getModuleOutputExit(ref, onTrue), height)};
}

} // namespace halix
