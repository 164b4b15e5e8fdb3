/*
 * Links a four-way status branch to its following modules. The table `kStatusOutputs` ties each
 * output key to an icon and to the member holding the exit, and the linking methods work through
 * it instead of naming the members. The methods are const: a change is made on a copy, which is
 * handed to the selection with `updateModule`. Placing a module goes through `setNext`, so the
 * link is written in one place.
 */
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"

#include "models/dialplan/DialplanLayoutError.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"

namespace halix {

namespace {

using Exit = std::optional<QString> PersonalStatusModule::*;

// One row per status. The pointer to member lets the same loop read the exit of a const module or
// write that of a copy.
struct StatusOutput
{
    const char* key;
    ModuleIcon icon;
    Exit exit;
};

// In output order.
const StatusOutput kStatusOutputs[] = {
    {"available", ModuleIcons::check, &PersonalStatusModule::onIdle},
    {"busy", ModuleIcons::customer_support, &PersonalStatusModule::onBusy},
    {"ringing", ModuleIcons::phone_ringing, &PersonalStatusModule::onRinging},
    {"unavailable", ModuleIcons::phone_cross, &PersonalStatusModule::onUnavailable},
};

} // namespace

ModuleFieldList<PersonalStatusModule> PersonalStatusModule::ownFields()
{
    using M = PersonalStatusModule;
    return {
        json::optional<M>("OnIdle", &M::onIdle),
        json::optional<M>("OnBusy", &M::onBusy),
        json::optional<M>("OnRinging", &M::onRinging),
        json::optional<M>("OnUnavailable", &M::onUnavailable),
    };
}

// The result is a pointer to member, not a value, so callers must test it for null before applying
// it to a module.
Exit PersonalStatusModule::exitOfKey(const QString& key)
{
    for (const auto& output : kStatusOutputs)
        if (key == QLatin1String(output.key))
            return output.exit;
    return nullptr;
}

QList<ModuleOutput> PersonalStatusModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    QList<ModuleOutput> outputs;
    // Gives four outputs whether or not they are linked, so a free status can still be drawn.
    for (const auto& output : kStatusOutputs) {
        const QString key = QString::fromLatin1(output.key);
        outputs.append(ModuleOutput(ModuleOutputCondition(color(), output.icon, key),
                                    DialplanModuleUtils::getModuleOutputExit(ref, this->*output.exit), height, key));
    }
    return outputs;
}

bool PersonalStatusModule::hasNext(const QString& name) const
{
    // An exit without a value never matches, but one cleared to "" does match an empty `name`.
    for (const auto& output : kStatusOutputs)
        if (this->*output.exit == name)
            return true;
    return false;
}

void PersonalStatusModule::setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const
{
    const Exit exit = exitOfKey(key);
    // An unknown key leaves the selection untouched, unlike `setNextWithCoordinates`, which
    // throws.
    if (!exit)
        return;
    ref.updateModule(copyWith(*this, [&](PersonalStatusModule& m) { m.*exit = name; }));
}

void PersonalStatusModule::removeNext(DialplanSelectionRef& ref, const QString& name) const
{
    // Every exit naming the module is cleared; written back even when none did.
    ref.updateModule(copyWith(*this, [&](PersonalStatusModule& m) {
        // No early stop, since several statuses may lead to the same module. Cleared exits become
        // an empty text rather than none.
        for (const auto& output : kStatusOutputs)
            if (m.*output.exit == name)
                m.*output.exit = QString();
    }));
}

ModulePtr PersonalStatusModule::setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                                       const ModulePtr& newModule) const
{
    // The index also picks the column, so `kStatusOutputs` and `kColumnOffsets` must keep the same
    // order. For "busy" the index is 1 and the offset -1: a module at (10, 4) puts the new one at
    // (9, 6).
    for (std::size_t i = 0; i < std::size(kStatusOutputs); ++i) {
        if (key == QLatin1String(kStatusOutputs[i].key)) {
            ModulePtr placed = newModule->withPosition(xPos + kColumnOffsets[i], yPos + 2);
            // Links the exit by name only; the placed module itself is returned for the caller to
            // use.
            setNext(ref, key, placed->name);
            return placed;
        }
    }
    throw DialplanLayoutError("unknown status output: " + key.toStdString());
}

} // namespace halix
