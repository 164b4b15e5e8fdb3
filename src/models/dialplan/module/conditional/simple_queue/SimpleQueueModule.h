#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// A queue with hold music and optional limits. The exits are stored under "Next" and
// "TimeoutOrMaxCall"; with both limits at 0 the module shows the first one only.
class SimpleQueueModule final : public ModuleRecord<SimpleQueueModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"SimpleQueue", "simple_queue", ModuleIcons::circle_clock};

    SimpleQueueModule() = default;
    SimpleQueueModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Hold music: a music name.
    std::optional<QString> predec;
    // Longest wait in seconds; 0 is no limit.
    qint64 maxTime = 0;
    // Call limit; 0 is no limit.
    qint64 maxCalls = 0;

    QRgb color() const override { return ModuleColors::kPostalDark; }
    QString onTrueLabel() const override { return QStringLiteral("next"); }
    QString onFalseLabel() const override { return QStringLiteral("timeout"); }

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<SimpleQueueModule> ownFields();

    // Whether the limit output is shown: a limit is set.
    bool hasLimitOutput() const { return maxTime != 0 || maxCalls != 0; }

    // Two outputs while a limit is set; else one, keyed "onTrue". A hidden `onFalse` is
    // kept, written and still counts in hasNext.
    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
};

} // namespace halix
