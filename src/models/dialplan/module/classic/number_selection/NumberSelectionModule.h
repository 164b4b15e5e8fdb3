/*
 * Declares a classic module with one setting of its own, a prefix switch, which ownFields() ties
 * to a stored key and getConfig() offers in the form.
 */
#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// The PBX's number selection step.
class NumberSelectionModule final : public ModuleRecord<NumberSelectionModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"NumberSelect", "number_selection", ModuleIcons::list};

    // The template: an empty name at (0, 0).
    NumberSelectionModule() = default;
    NumberSelectionModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Keep this initial value equal to the default in ownFields(), so new and loaded modules
    // agree.
    bool usePrefix = false;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<NumberSelectionModule> ownFields();
};

} // namespace halix
