/*
 * Stores the hangup motive under the key "Raison", with "Nothing" as its default.
 */
#include "models/dialplan/module/only_out/hangup/HangupModule.h"

namespace halix {

ModuleFieldList<HangupModule> HangupModule::ownFields()
{
    using M = HangupModule;
    return {
        json::defaulted<M>("Raison", &M::motive, QStringLiteral("Nothing")),
    };
}

} // namespace halix
