#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Rings the user's phone, mobile and second number together.
class PersonalForkingModule final : public ModuleRecord<PersonalForkingModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"PersonnalForking", "personal_forking", ModuleIcons::fork};

    // The template: an empty name at (0, 0).
    PersonalForkingModule() = default;
    PersonalForkingModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    bool callPhone = true;
    bool callMobile = true;
    bool callSecond = true;
    // Ring time in seconds.
    qint64 timeout = 25;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<PersonalForkingModule> ownFields();
};

} // namespace halix
