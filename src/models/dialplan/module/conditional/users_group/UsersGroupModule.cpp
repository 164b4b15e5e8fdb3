/*
 * Maps the users-group condition to its stored keys, placing the two exits inherited from
 * ConditionalModule under names of this type's own.
 */
#include "models/dialplan/module/conditional/users_group/UsersGroupModule.h"

namespace halix {

ModuleFieldList<UsersGroupModule> UsersGroupModule::ownFields()
{
    using M = UsersGroupModule;
    return {
        json::defaulted<M>("AllChild", &M::allChild, QList<QString>()),
        json::optional<M>("NextInGroup", &ConditionalModule::onTrue),
        json::optional<M>("NextNotInGroup", &ConditionalModule::onFalse),
    };
}

} // namespace halix
