/*
 * Maps the module to its stored JSON form. ownFields pairs each JSON key with a member, including
 * the next link inherited from ClassicModule.
 */
#include "models/dialplan/module/classic/alter_cid/AlterCIDModule.h"

namespace halix {

ModuleFieldList<AlterCIDModule> AlterCIDModule::ownFields()
{
    using M = AlterCIDModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::defaulted<M>("Action", &M::action, QStringLiteral("ChangeCid")),
        json::optional<M>("CallerIdName", &M::callerIDName),
        json::optional<M>("CallerIdNumber", &M::callerIDNumber),
    };
}

} // namespace halix
