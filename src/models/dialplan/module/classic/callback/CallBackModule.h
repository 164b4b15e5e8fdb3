/*
 * Declares a dialplan step with no settings of its own: it adds a type id, constructors, a form
 * and a field list to what ModuleRecord and ClassicModule provide, and holds no data members.
 */
#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// The PBX's call-back step.
class CallBackModule final : public ModuleRecord<CallBackModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"CallBack", "callback", ModuleIcons::contact_phonebook};

    // The template: an empty name at (0, 0).
    CallBackModule() = default;
    CallBackModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<CallBackModule> ownFields();
};

} // namespace halix
