/*
 * Resolves the names by which modules link to each other, always against the currently selected
 * dialplan. findExistingModule is the basic lookup; findModule adds a placeholder, so its callers
 * can use the result without a null check. findInputModules goes the other way and asks each
 * module whether it links to a name.
 */
#include "models/dialplan/DialplanModuleUtils.h"

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/OnlyOutModule.h"

namespace halix {

ModulePtr DialplanModuleUtils::notFoundModule()
{
    // Built anew on each call and never added to the dialplan.
    auto module = std::make_shared<OnlyOutModule>(QStringLiteral("NotFound"), QStringLiteral("NextModuleLabel"));
    module->name = QStringLiteral("NextModuleName");
    module->note = QStringLiteral("Module not found");
    return module;
}

ModulePtr DialplanModuleUtils::findExistingModule(const DialplanSelectionRef& ref, const QString& name)
{
    // The selection is returned by value; this local keeps the module list alive during the loop.
    const std::optional<Dialplan> dialplan = ref.selectedDialplan();
    if (!dialplan)
        return nullptr;
    for (const auto& module : dialplan->modules)
        if (module->name == name)
            return module;
    return nullptr;
}

ModulePtr DialplanModuleUtils::findModule(const DialplanSelectionRef& ref, const QString& name)
{
    if (ModulePtr module = findExistingModule(ref, name))
        return module;
    return notFoundModule();
}

QString DialplanModuleUtils::findNewModuleName(const DialplanSelectionRef& ref)
{
    // With Module1 and Module3 taken, the result is Module2; with no dialplan selected, it is
    // Module1. The name is not reserved, so a second call gives the same one until a module uses
    // it.
    for (qint64 n = 1;; ++n) {
        const QString candidate = QStringLiteral("Module") + QString::number(n);
        if (!findExistingModule(ref, candidate))
            return candidate;
    }
}

QList<ModulePtr> DialplanModuleUtils::findInputModules(const DialplanSelectionRef& ref, const QString& name)
{
    QList<ModulePtr> out;
    const std::optional<Dialplan> dialplan = ref.selectedDialplan();
    if (!dialplan)
        return out;
    // A module with both branches leading to `name` is listed once, and one that links to itself
    // is included.
    for (const auto& module : dialplan->modules)
        if (module->hasNext(name))
            out.append(module);
    return out;
}

void DialplanModuleUtils::setNextModule(DialplanSelectionRef& ref, const QString& source, const QString& key,
                                        const QString& target)
{
    // The call is virtual, so the source's type decides which keys it accepts.
    findModule(ref, source)->setNext(ref, key, target);
}

ModuleOutputExit DialplanModuleUtils::getModuleOutputExit(const DialplanSelectionRef& ref,
                                                          const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return NoExit();
    const ModulePtr target = findModule(ref, *name);
    // The exit keeps the name that was asked for, even when colour and icon come from the
    // placeholder.
    return ModuleOutputExit(*name, target->color(), target->icon());
}

QString DialplanModuleUtils::getDefaultLabel(const QString& moduleType)
{
    // Answered before the table lookup, so this label holds whatever the table says about the
    // code.
    if (moduleType == QLatin1String("FncReturn"))
        return QStringLiteral("macro_return");
    const ModuleTypeEntry* entry = findModuleType(moduleType);
    // The label is held by module objects, so a template is built just to read it.
    return entry ? entry->makeTemplate()->defaultLabel() : QString();
}

} // namespace halix
