#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Ends a dialplan run as a macro; written with the common keys only.
class MacroReturnModule final : public ModuleRecord<MacroReturnModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"FncReturn", "macro_return", ModuleIcons::macro_return};

    // The template: an empty name at (0, 0).
    MacroReturnModule() = default;
    MacroReturnModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<MacroReturnModule> ownFields();
};

} // namespace halix
