#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Branches on where the call comes from; the exits are stored under "Internal" and
// "External".
class OriginModule final : public ModuleRecord<OriginModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"InternalExternalCall", "origin", ModuleIcons::location_pin};

    OriginModule() = default;
    OriginModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    QString onTrueLabel() const override { return QStringLiteral("internal"); }
    QString onFalseLabel() const override { return QStringLiteral("external"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<OriginModule> ownFields();
};

} // namespace halix
