/*
 * Joins the parts into one table and indexes it by code; both are built on first use and then
 * kept.
 */
#include "models/dialplan/ModuleTypeTable.h"

#include "models/dialplan/StartModule.h"

#include <QHash>

namespace halix {

const std::vector<ModuleTypeEntry>& moduleTypeTable()
{
    static const std::vector<ModuleTypeEntry> table = [] {
        std::vector<ModuleTypeEntry> all{moduleTypeEntry<StartModule>()};
        // The order of this list is the dispatch order after "Start".
        for (auto part : {classicModuleTypes(), conditionalModuleTypes(), terminalModuleTypes()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return table;
}

const ModuleTypeEntry* findModuleType(const QString& code)
{
    static const QHash<QString, const ModuleTypeEntry*> byCode = [] {
        QHash<QString, const ModuleTypeEntry*> index;
        // The first entry of a code wins. The stored pointers stay valid because the static table
        // never changes.
        for (const auto& entry : moduleTypeTable())
            if (!index.contains(entry.code))
                index.insert(entry.code, &entry);
        return index;
    }();
    return byCode.value(code, nullptr);
}

} // namespace halix
