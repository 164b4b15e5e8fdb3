#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Branches on the state of a day/night switch, known by its flip-flop code ("*51" to
// "*55"). The exits are stored under "Internal" (day) and "External" (night).
//
// `number` holds the switch's code without its "*" ("51" for "*51"), the form the chooser has
// always stored; the reader turns the whole code, found in older modules, into that form.
class DayNightModule final : public ModuleRecord<DayNightModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"DayNight", "day_night", ModuleIcons::warning_crescent_moon};

    DayNightModule() = default;
    DayNightModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    static inline const QString kDefaultNumber = QStringLiteral("51");

    QString number = kDefaultNumber;

    QString onTrueLabel() const override { return QStringLiteral("day"); }
    QString onFalseLabel() const override { return QStringLiteral("night"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<DayNightModule> ownFields();

    // The stored form of a number read as `text`: a whole code ("*52") loses its "*".
    static QString numberFromText(const QString& text);
    // The flip-flop code that `number` names ("*52" for "52").
    static QString codeOfNumber(const QString& number);
};

} // namespace halix
