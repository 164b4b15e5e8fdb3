/*
 * Describes a terminal module that calls out, with the source of the number kept apart from the
 * number itself. The source is stored as text from the table below, and the form offers the same
 * table as a choice.
 */
#pragma once

#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/OnlyOutModule.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

enum class ExternalCallFromEnum { StaticVar, DynamicVar, Number };
// The middle texts are the stored values of callFrom, so they must stay stable. The closing Number
// matches that member's initial value.
inline constexpr EnumTable<ExternalCallFromEnum, 3> kExternalCallFromValues{
    {{
        {ExternalCallFromEnum::StaticVar, "StaticVar", "dialplans.modules.external_call.static_var"},
        {ExternalCallFromEnum::DynamicVar, "DynamicVar", "dialplans.modules.external_call.dynamic_var"},
        {ExternalCallFromEnum::Number, "Number", "dialplans.modules.external_call.number"},
    }},
    ExternalCallFromEnum::Number};
using ExternalCallFrom = WireEnum<ExternalCallFromEnum, kExternalCallFromValues>;

// Calls a number outside the site.
class ExternalCallModule final : public ModuleRecord<ExternalCallModule, OnlyOutModule>
{
public:
    static constexpr ModuleTypeId kType{"ExternalCall", "external_call", ModuleIcons::outgoing_call};

    // The template: an empty name at (0, 0).
    ExternalCallModule() = default;
    ExternalCallModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}
    // callFrom must be one of the table's stored texts, as it is kept without a check.
    ExternalCallModule(QString callFrom, QString name, double xPos, double yPos);

    // The external number presented.
    std::optional<QString> outboundSDA;
    bool forceCallerIDNumber = false;
    // A wire value of ExternalCallFromEnum.
    QString callFrom = QStringLiteral("Number");
    // One text shared by the three sources; changing callFrom leaves it as it was.
    std::optional<QString> numberOrVar;
    // Hold music: a music name.
    std::optional<QString> moh;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ExternalCallModule> ownFields();
};

} // namespace halix
