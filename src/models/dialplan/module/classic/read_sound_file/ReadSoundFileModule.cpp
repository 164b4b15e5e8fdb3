/*
 * Ties the music name to "File" and the next link to "Next", both as optional fields.
 */
#include "models/dialplan/module/classic/read_sound_file/ReadSoundFileModule.h"

namespace halix {

ModuleFieldList<ReadSoundFileModule> ReadSoundFileModule::ownFields()
{
    using M = ReadSoundFileModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::optional<M>("File", &M::file),
    };
}

} // namespace halix
