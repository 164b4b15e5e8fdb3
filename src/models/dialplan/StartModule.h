#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"

namespace halix {

// The entry of every dialplan; its `next` is stored under "StartWith".
class StartModule final : public ModuleRecord<StartModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"Start", "start", ModuleIcons::web};

    StartModule() = default;
    StartModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    ModuleKind kind() const override { return ModuleKind::Start; }

    static ModuleFieldList<StartModule> ownFields();
};

} // namespace halix
