/*
 * Implements the link operations of a module that branches two ways. The key "onTrue" or "onFalse"
 * picks the branch to link, while lookups and removals go by target name and cover both branches.
 * Each change is made on a copy that updateModule puts in place of this module, so this object
 * keeps its old links.
 */
#include "models/dialplan/ConditionalModule.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"

namespace halix {

QList<ModuleOutput> ConditionalModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    return {
        ModuleOutput(PositiveCondition(), DialplanModuleUtils::getModuleOutputExit(ref, onTrue), height, onTrueLabel()),
        ModuleOutput(NegativeCondition(), DialplanModuleUtils::getModuleOutputExit(ref, onFalse), height,
                     onFalseLabel())};
}

bool ConditionalModule::hasNext(const QString& name) const
{
    return onTrue == name || onFalse == name;
}

void ConditionalModule::setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const
{
    // A key other than these two changes nothing and publishes nothing.
    if (key == QLatin1String("onTrue"))
        ref.updateModule(withOnTrue(name));
    else if (key == QLatin1String("onFalse"))
        ref.updateModule(withOnFalse(name));
}

void ConditionalModule::removeNext(DialplanSelectionRef& ref, const QString& name) const
{
    // Written back even when nothing matched.
    auto result = copyWith(*this, [&](ConditionalModule& m) {
        // Both branches may lead to the same module, so each is tested on its own and one call can
        // clear both.
        if (m.onTrue == name)
            m.onTrue = QString();
        if (m.onFalse == name)
            m.onFalse = QString();
    });
    ref.updateModule(result);
}

ModulePtr ConditionalModule::setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                                    const ModulePtr& newModule) const
{
    // The branches spread to either side: from (4, 1) the true target goes to (2, 3) and the false
    // one to (6, 3).
    if (key == QLatin1String("onTrue")) {
        ModulePtr placed = newModule->withPosition(xPos - 2, yPos + 2);
        ref.updateModule(withOnTrue(placed->name));
        return placed;
    }
    // Unlike in setNext, every key other than "onTrue" lands here and links the false branch.
    ModulePtr placed = newModule->withPosition(xPos + 2, yPos + 2);
    ref.updateModule(withOnFalse(placed->name));
    return placed;
}

std::shared_ptr<const ConditionalModule> ConditionalModule::withOnTrue(std::optional<QString> value) const
{
    return copyWith(*this, [&](ConditionalModule& m) { m.onTrue = std::move(value); });
}

std::shared_ptr<const ConditionalModule> ConditionalModule::withOnFalse(std::optional<QString> value) const
{
    return copyWith(*this, [&](ConditionalModule& m) { m.onFalse = std::move(value); });
}

} // namespace halix
