#pragma once

// The table of module types in dispatch order: "Start", the classic types, the conditional
// types, the terminal types. The dispatcher compares "ModuleType" with each code exactly.

#include "models/dialplan/DialplanModule.h"
#include "models/json/Json.h"

#include <functional>
#include <vector>

namespace halix {

struct ModuleTypeEntry
{
    QString code;
    QString defaultLabel;
    ModuleKind kind;
    // The type's own reader.
    std::function<ModulePtr(const json::Json&)> read;
    // The type's template: empty name at (0, 0) with its template values.
    std::function<ModulePtr()> makeTemplate;
};

// The entry of a type declared with ModuleRecord. Its field table is built with it, so the
// table of types marks the secret keys of every type before any module is read.
template <class T> ModuleTypeEntry moduleTypeEntry()
{
    T::jsonFields();
    return {QString::fromLatin1(T::kType.code), QString::fromLatin1(T::kType.defaultLabel), T().kind(),
            [](const json::Json& o) -> ModulePtr { return T::fromJson(o); },
            []() -> ModulePtr { return std::make_shared<const T>(); }};
}

// Every type of the table, in dispatch order.
const std::vector<ModuleTypeEntry>& moduleTypeTable();

// The entry whose code equals `code` exactly, or null.
const ModuleTypeEntry* findModuleType(const QString& code);

// The parts of the table, each in its own order. The conditional part lives with the
// conditional types (module/conditional/ConditionalModuleTypes.cpp).
std::vector<ModuleTypeEntry> classicModuleTypes();
std::vector<ModuleTypeEntry> conditionalModuleTypes();
std::vector<ModuleTypeEntry> terminalModuleTypes();

} // namespace halix
