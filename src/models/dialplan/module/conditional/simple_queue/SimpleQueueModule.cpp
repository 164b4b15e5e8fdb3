/*
 * Lists the stored fields of the queue module and shows its limit exit only while a limit is set.
 */
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"

#include "models/dialplan/DialplanModuleUtils.h"

namespace halix {

ModuleFieldList<SimpleQueueModule> SimpleQueueModule::ownFields()
{
    using M = SimpleQueueModule;
    // Both limits default to 0, as in the header, so a module stored without them has no limit
    // output.
    return {
        json::optional<M>("Predec", &M::predec),
        json::defaulted<M>("MaxTime", &M::maxTime, qint64(0)),
        json::defaulted<M>("MaxCall", &M::maxCalls, qint64(0)),
        json::optional<M>("Next", &ConditionalModule::onTrue),
        json::optional<M>("TimeoutOrMaxCall", &ConditionalModule::onFalse),
    };
}

QList<ModuleOutput> SimpleQueueModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    // One limit is enough: with `maxTime` 0 and `maxCalls` 5 the base class supplies the outputs.
    if (hasLimitOutput())
        return ConditionalModule::getOutputs(ref, height);
    return {ModuleOutput(ModuleOutputCondition(color(), kType.icon, QStringLiteral("onTrue")),
                         DialplanModuleUtils::getModuleOutputExit(ref, onTrue), height)};
}

} // namespace halix
