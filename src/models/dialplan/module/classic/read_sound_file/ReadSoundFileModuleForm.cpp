/*
 * Builds a single page with label, music choice and note.
 */
#include "models/dialplan/module/classic/read_sound_file/ReadSoundFileModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig ReadSoundFileModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    using M = ReadSoundFileModule;
    // The music choice also takes the form context, while the label and note are built from the
    // module alone.
    auto music = F::musicChoice(QStringLiteral("file"), QStringLiteral("shared.music"), file, context,
                                writeAs<M, QString>([](M& m, const QString& v) { m.file = v; }));
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), music, F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
