/*
 * Holds the constructor that presets the action, and the table that ties the module's JSON keys to
 * its members.
 */
#include "models/dialplan/module/classic/anonymous_call/AnonymousCallModule.h"

namespace halix {

AnonymousCallModule::AnonymousCallModule(QString action, QString name, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // The parameter hides the member, hence this->; the assignment replaces the "Hangup"
    // initializer.
    this->action = std::move(action);
}

ModuleFieldList<AnonymousCallModule> AnonymousCallModule::ownFields()
{
    using M = AnonymousCallModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::defaulted<M>("Action", &M::action, QStringLiteral("Hangup")),
    };
}

} // namespace halix
