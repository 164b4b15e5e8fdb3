/*
 * Builds an external call with a given number source, and maps the record to its stored keys.
 */
#include "models/dialplan/module/only_out/external_call/ExternalCallModule.h"

namespace halix {

ExternalCallModule::ExternalCallModule(QString callFrom, QString name, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // The parameter hides the member, hence this->. The assignment replaces the initial "Number".
    this->callFrom = std::move(callFrom);
}

ModuleFieldList<ExternalCallModule> ExternalCallModule::ownFields()
{
    using M = ExternalCallModule;
    // CallFrom is the one required key; the others are optional or have a default.
    return {
        json::optional<M>("OutboundSDA", &M::outboundSDA),
        json::defaulted<M>("ForceCallerIdNumber", &M::forceCallerIDNumber, false),
        json::required<M>("CallFrom", &M::callFrom),
        json::optional<M>("NumberOrVar", &M::numberOrVar),
        json::optional<M>("Moh", &M::moh),
    };
}

} // namespace halix
