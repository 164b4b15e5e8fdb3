/*
 * Stores the inherited `next` as an optional key, "StartWith".
 */
#include "models/dialplan/StartModule.h"

namespace halix {

ModuleFieldList<StartModule> StartModule::ownFields()
{
    return {json::optional<StartModule>("StartWith", &ClassicModule::next)};
}

} // namespace halix
