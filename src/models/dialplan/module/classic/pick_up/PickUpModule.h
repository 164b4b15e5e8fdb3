#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// The PBX answers the call.
class PickUpModule final : public ModuleRecord<PickUpModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"Answer", "pick_up", ModuleIcons::phone};

    // The template: an empty name at (0, 0).
    PickUpModule() = default;
    PickUpModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<PickUpModule> ownFields();
};

} // namespace halix
