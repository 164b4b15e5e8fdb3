/*
 * Creates a module preset to a device, and ties the members to their stored keys.
 */
#include "models/dialplan/module/classic/user_call/UserCallModule.h"

namespace halix {

UserCallModule::UserCallModule(QString device, QString name, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // The parameter hides the member, hence this->.
    this->device = std::move(device);
}

ModuleFieldList<UserCallModule> UserCallModule::ownFields()
{
    using M = UserCallModule;
    // Keep the next link at the end of the list, since the header describes it as stored last.
    return {
        json::optional<M>("UserToCall", &M::user),
        json::required<M>("CallOnDevice", &M::device),
        json::defaulted<M>("MaxTime", &M::maxTime, qint64(0)),
        json::optional<M>("Moh", &M::moh),
        json::optional<M>("OntimeOut", &ClassicModule::next),
    };
}

} // namespace halix
