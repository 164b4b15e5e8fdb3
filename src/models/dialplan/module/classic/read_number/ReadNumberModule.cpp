/*
 * Creates a module with a preset mode and type, and ties the members to their stored keys.
 */
#include "models/dialplan/module/classic/read_number/ReadNumberModule.h"

namespace halix {

ReadNumberModule::ReadNumberModule(QString mode, QString name, QString type, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // The parameters hide the members of the same name, hence this->.
    this->mode = std::move(mode);
    this->type = std::move(type);
}

ModuleFieldList<ReadNumberModule> ReadNumberModule::ownFields()
{
    using M = ReadNumberModule;
    // Type and mode are required; the variable may be absent.
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::required<M>("Type", &M::type),
        json::optional<M>("Variable", &M::variable),
        json::required<M>("Mode", &M::mode),
    };
}

} // namespace halix
