#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Branches on the state of a day/night switch, known by its flip-flop code ("*51" to
// "*55"). The exits are stored under "Internal" (day) and "External" (night).
//
// `number` defaults to the whole code "*51", while a choice in the form stores the code
// without its "*" ("52"); stored modules hold either form, and both name the same switch.
class DayNightModule final : public ModuleRecord<DayNightModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"DayNight", "day_night", ModuleIcons::warning_crescent_moon};

    DayNightModule() = default;
    DayNightModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    QString number = QStringLiteral("*51");

    QString onTrueLabel() const override { return QStringLiteral("day"); }
    QString onFalseLabel() const override { return QStringLiteral("night"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<DayNightModule> ownFields();

    // What a choice of the flip-flop code `code` stores: the code without its first
    // character ("52" for "*52").
    static QString numberForCode(const QString& code);
    // Whether `number` names the switch of `code`: the code itself or the code without its
    // leading "*".
    static bool numberNamesCode(const QString& number, const QString& code);
};

} // namespace halix
