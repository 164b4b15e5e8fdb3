#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Plays a sound file of the music library.
class ReadSoundFileModule final : public ModuleRecord<ReadSoundFileModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"ReadSoundFile", "read_sound_file", ModuleIcons::volume_level_high};

    // The template: an empty name at (0, 0).
    ReadSoundFileModule() = default;
    ReadSoundFileModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // The music played: a music name.
    std::optional<QString> file;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ReadSoundFileModule> ownFields();
};

} // namespace halix
