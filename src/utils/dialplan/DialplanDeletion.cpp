/*
 * Works on a copy of the account configuration and compares names exactly, so the caller's
 * document stays as it was. Plain settings are emptied in place on the copy, while modules go
 * through clearedCall, whose null result means that nothing needs replacing. The dialplans
 * themselves are removed last, after their modules have been visited.
 */
#include "utils/dialplan/DialplanDeletion.h"

#include "models/dialplan/module/classic/macro_call/MacroCallModule.h"
#include "models/dialplan/module/only_out/dialplan_call/DialplanCallModule.h"
#include "utils/dialplan/DialplanUsages.h"

namespace halix {

namespace {

// The module with its called dialplan cleared when it calls `name`, else null.
template <class T> ModulePtr clearedCall(const ModulePtr& module, const QString& name)
{
    // The cast gives null for a null module or another module type. A match yields a changed copy,
    // so the module reached from the input document is not edited.
    const auto* call = dynamic_cast<const T*>(module.get());
    if (!call || call->dialplan != name)
        return nullptr;
    return copyWith(*call, [](T& m) { m.dialplan = QString(); });
}

} // namespace

models::AccountConfig DialplanDeletion::clearReferences(const models::AccountConfig& document, const QString& name)
{
    models::AccountConfig out = document;

    auto& global = out.globalConfig;
    if (global.execAfterOutgoingCall == name)
        global.execAfterOutgoingCall.clear();
    if (global.execBeforeOutgoingCall == name)
        global.execBeforeOutgoingCall.clear();

    for (models::User& user : out.users.allUsers) {
        if (user.forceDialplan == name)
            user.forceDialplan.clear();
        // The fixed values are tested first, so deleting a dialplan whose name equals a fixed
        // overflow does not alter users who chose that overflow.
        if (!DialplanUsages::isFixedOverflow(user.noAnswer) && user.noAnswer == name)
            user.noAnswer = QStringLiteral("VoiceMail");
    }

    for (models::IncomingRoute& route : out.incomingRoutes.allRoutes)
        if (route.dialplan == name)
            route.dialplan.clear();

    for (models::InternalCode& code : out.internalCodes.allCodes)
        if (code.dialplan == name)
            code.dialplan.clear();

    if (out.hotelRoom.overflow == name)
        out.hotelRoom.overflow.clear();

    for (Dialplan& dialplan : out.dialplans.allDialPlans) {
        for (ModulePtr& module : dialplan.modules) {
            if (!module)
                continue;
            if (ModulePtr cleared = clearedCall<MacroCallModule>(module, name))
                module = cleared;
            else if (ModulePtr cleared = clearedCall<DialplanCallModule>(module, name))
                module = cleared;
        }
    }

    // Removal goes by name, so duplicates of that name all go.
    out.dialplans.allDialPlans.removeIf([&](const Dialplan& d) { return d.name == name; });
    return out;
}

} // namespace halix
