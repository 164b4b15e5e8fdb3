/*
 * Ties the three device switches and the ring time to stored keys; the defaults repeat the
 * header's initialisers, all switches on and 25 seconds.
 */
#include "models/dialplan/module/classic/personal_forking/PersonalForkingModule.h"

namespace halix {

ModuleFieldList<PersonalForkingModule> PersonalForkingModule::ownFields()
{
    using M = PersonalForkingModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),        json::defaulted<M>("CallPhone", &M::callPhone, true),
        json::defaulted<M>("CallMobile", &M::callMobile, true), json::defaulted<M>("CallSecond", &M::callSecond, true),
        json::defaulted<M>("TimeOut", &M::timeout, qint64(25)),
    };
}

} // namespace halix
