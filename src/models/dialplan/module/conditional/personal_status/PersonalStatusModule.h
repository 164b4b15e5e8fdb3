#pragma once

#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

#include <array>

namespace halix {

// Branches four ways on the status of the called phone. The kind's `onTrue` and `onFalse`
// stay unused: neither read, written nor linked.
class PersonalStatusModule final : public ModuleRecord<PersonalStatusModule, ConditionalModule>
{
public:
    static constexpr ModuleTypeId kType{"MyPhoneStatus", "personal_status", ModuleIcons::user_check_validate};
    // Column offsets of the outputs available, busy, ringing and unavailable; they stand two
    // rows below the module.
    static constexpr std::array<int, 4> kColumnOffsets{-3, -1, 1, 3};

    PersonalStatusModule() = default;
    PersonalStatusModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Names of the modules reached for each status; none or "" when not linked.
    std::optional<QString> onIdle;
    std::optional<QString> onBusy;
    std::optional<QString> onRinging;
    std::optional<QString> onUnavailable;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<PersonalStatusModule> ownFields();

    // The exit of an output key ("available", "busy", "ringing", "unavailable"), or null.
    static std::optional<QString> PersonalStatusModule::*exitOfKey(const QString& key);

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
    bool hasNext(const QString& name) const override;
    void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const override;
    void removeNext(DialplanSelectionRef& ref, const QString& name) const override;
    // Places the new module under the status output; throws DialplanLayoutError for another key.
    ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                     const ModulePtr& newModule) const override;
};

} // namespace halix
