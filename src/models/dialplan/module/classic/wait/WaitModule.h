#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Waits a number of seconds before going on.
class WaitModule final : public ModuleRecord<WaitModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"Wait", "wait", ModuleIcons::circle_clock};

    // The template: an empty name at (0, 0).
    WaitModule() = default;
    WaitModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    WaitModule(QString name, QString waitTime, double xPos, double yPos);

    // Whole seconds in decimal digits; "0" is unlimited.
    QString waitTime = QStringLiteral("5");

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<WaitModule> ownFields();
};

} // namespace halix
