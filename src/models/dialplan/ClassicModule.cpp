/*
 * Implements the link operations of a module with a single output. A change never touches the
 * module itself: withNext makes a changed copy, which goes to the selection's updateModule to
 * replace the module of the same name.
 */
#include "models/dialplan/ClassicModule.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"

namespace halix {

QList<ModuleOutput> ClassicModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    return {ModuleOutput(ModuleOutputCondition(color(), icon(), QStringLiteral("next")),
                         DialplanModuleUtils::getModuleOutputExit(ref, next), height)};
}

bool ClassicModule::hasNext(const QString& name) const
{
    // An absent `next` equals no name, not even an empty one.
    return next == name;
}

void ClassicModule::setNext(DialplanSelectionRef& ref, const QString&, const QString& name) const
{
    ref.updateModule(withNext(name));
}

void ClassicModule::removeNext(DialplanSelectionRef& ref, const QString& name) const
{
    // Writes only on a match; the link becomes an empty string, which getModuleOutputExit treats
    // like an absent one.
    if (next == name)
        ref.updateModule(withNext(QString()));
}

ModulePtr ClassicModule::setNextWithCoordinates(DialplanSelectionRef& ref, const QString&,
                                                const ModulePtr& newModule) const
{
    // Three units further along y, same x: from (4, 1) to (4, 4). Only the link is stored here;
    // the placed copy is handed back to the caller.
    ModulePtr placed = newModule->withPosition(xPos, yPos + 3);
    ref.updateModule(withNext(placed->name));
    return placed;
}

std::shared_ptr<const ClassicModule> ClassicModule::withNext(std::optional<QString> value) const
{
    return copyWith(*this, [&](ClassicModule& m) { m.next = std::move(value); });
}

} // namespace halix
