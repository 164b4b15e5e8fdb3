#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Runs another dialplan as a macro, then goes on to its next module.
class MacroCallModule final : public ModuleRecord<MacroCallModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"FncGosub", "macro_call", ModuleIcons::macro_call};

    // The template: an empty name at (0, 0).
    MacroCallModule() = default;
    MacroCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The name of the dialplan run.
    std::optional<QString> dialplan;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<MacroCallModule> ownFields();
};

} // namespace halix
