/*
 * Builds a wait step from its given values and lists its two stored fields, of which "WaitTime" is
 * required while "Next" may be missing.
 */
#include "models/dialplan/module/classic/wait/WaitModule.h"

namespace halix {

WaitModule::WaitModule(QString name, QString waitTime, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    this->waitTime = std::move(waitTime);
}

ModuleFieldList<WaitModule> WaitModule::ownFields()
{
    using M = WaitModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::required<M>("WaitTime", &M::waitTime),
    };
}

} // namespace halix
