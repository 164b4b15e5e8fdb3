/*
 * Maps the group and its members to JSON and holds the constructor that presets the strategy. Each
 * GroupUser in AllChild is described by its own field table.
 */
#include "models/dialplan/module/classic/group/GroupModule.h"

namespace halix {

const json::Fields<GroupUser>& GroupUser::jsonFields()
{
    // Built on the first call and then shared, so the returned reference stays valid. The defaults
    // match the struct's initializers: phone on, mobile and secondary off.
    static const json::Fields<GroupUser> fields{
        json::required("User", &GroupUser::name),
        json::defaulted("CallTel", &GroupUser::callTel, true),
        json::defaulted("CallMob", &GroupUser::callMobile, false),
        json::defaulted("CallSecondary", &GroupUser::callSecondary, false),
    };
    return fields;
}

GroupModule::GroupModule(QString name, QString strategy, double xPos, double yPos)
    : ModuleRecord(std::move(name), xPos, yPos)
{
    // The parameter hides the member, hence this->.
    this->strategy = std::move(strategy);
}

ModuleFieldList<GroupModule> GroupModule::ownFields()
{
    using M = GroupModule;
    return {
        json::optional<M>("Next", &ClassicModule::next),
        json::required<M>("Strategy", &M::strategy),
        json::optional<M>("Moh", &M::moh),
        json::defaulted<M>("RingTime", &M::ringTime, qint64(0)),
        json::defaulted<M>("DetectMobile", &M::detectMobile, false),
        json::defaulted<M>("BlockMissedCall", &M::blockMissedCall, false),
        json::defaulted<M>("AllChild", &M::allChild, QList<GroupUser>()),
    };
}

} // namespace halix
