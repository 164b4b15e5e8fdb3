/*
 * Ties the file prefix to "FilePrefix" beside the next link, both as optional fields.
 */
#include "models/dialplan/module/classic/record/RecordModule.h"

namespace halix {

ModuleFieldList<RecordModule> RecordModule::ownFields()
{
    using M = RecordModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::optional<M>("FilePrefix", &M::filePrefix),
    };
}

} // namespace halix
