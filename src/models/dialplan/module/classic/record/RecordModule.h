#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Records the call.
class RecordModule final : public ModuleRecord<RecordModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"Record", "record", ModuleIcons::tape_cassette_record};

    // The template: an empty name at (0, 0).
    RecordModule() = default;
    RecordModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // Prefix of the recording files' names.
    std::optional<QString> filePrefix;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<RecordModule> ownFields();
};

} // namespace halix
