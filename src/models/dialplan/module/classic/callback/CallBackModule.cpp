/*
 * Maps the call-back step to JSON, where the link to the next module is its one own field.
 */
#include "models/dialplan/module/classic/callback/CallBackModule.h"

namespace halix {

ModuleFieldList<CallBackModule> CallBackModule::ownFields()
{
    using M = CallBackModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
    };
}

} // namespace halix
