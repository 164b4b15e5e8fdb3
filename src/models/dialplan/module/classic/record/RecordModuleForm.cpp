/*
 * Builds a single page with label, file prefix and note.
 */
#include "models/dialplan/module/classic/record/RecordModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

ModuleConfig RecordModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    // The callback assigns a string, so clearing the text leaves filePrefix holding an empty
    // string rather than unset.
    auto prefix =
        F::textField(QStringLiteral("filePrefix"), QStringLiteral("dialplans.modules.record.file_prefix"), filePrefix,
                     writeAs<RecordModule, QString>([](RecordModule& m, const QString& v) { m.filePrefix = v; }));
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), prefix, F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
