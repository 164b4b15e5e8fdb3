#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Continues the call in another dialplan, with no return.
class DialplanCallModule final : public ModuleRecord<DialplanCallModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"FncGoto", "dialplan_call", ModuleIcons::hierarchy};

    // The template: an empty name at (0, 0).
    DialplanCallModule() = default;
    DialplanCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The name of the dialplan.
    std::optional<QString> dialplan;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<DialplanCallModule> ownFields();
};

} // namespace halix
