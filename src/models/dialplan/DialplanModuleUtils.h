#pragma once

// Finding modules by name in the dialplan being edited.

#include "models/dialplan/DialplanModule.h"

#include <optional>

namespace halix {

class DialplanSelectionRef;

class DialplanModuleUtils
{
public:
    // The first module of the selected dialplan named `name`, or a new placeholder (a
    // terminal module of type "NotFound").
    static ModulePtr findModule(const DialplanSelectionRef& ref, const QString& name);
    // The same, or null when there is no such module.
    static ModulePtr findExistingModule(const DialplanSelectionRef& ref, const QString& name);
    // "Module" + the smallest n from 1 that no module of the selected dialplan uses.
    static QString findNewModuleName(const DialplanSelectionRef& ref);
    // The modules of the selected dialplan, in list order, that link to `name`.
    static QList<ModulePtr> findInputModules(const DialplanSelectionRef& ref, const QString& name);
    // Links the output `key` of the module `source` to `target`.
    static void setNextModule(DialplanSelectionRef& ref, const QString& source, const QString& key,
                              const QString& target);
    // NoExit when `name` is none or empty; otherwise an exit in the colour and icon of the
    // module it names (the placeholder's when it names none).
    static ModuleOutputExit getModuleOutputExit(const DialplanSelectionRef& ref, const std::optional<QString>& name);
    // The default label of the type with that code, "" for a code outside the table.
    static QString getDefaultLabel(const QString& moduleType);

    // The placeholder for a missing module.
    static ModulePtr notFoundModule();
};

} // namespace halix
