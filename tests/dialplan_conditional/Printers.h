/*
 * Gives GoogleTest its PrintTo overloads, found by argument-dependent lookup because they share
 * the records' namespace.
 */
#pragma once

// Readable failure messages for the records these tests compare.

#include "models/dialplan/module/conditional/ConditionalModules.h"
#include "support/QtPrinters.h"

#include <ostream>

namespace halix {

inline void PrintTo(const AdvancedRAIChoice& c, std::ostream* os)
{
    *os << '{' << c.key.toStdString() << " = " << c.value.toStdString() << '}';
}

inline void PrintTo(const RAIChoice& c, std::ostream* os)
{
    *os << '{' << c.label.toStdString() << ", " << c.key.toStdString() << " -> " << c.action.toStdString() << '}';
}

// An unset action prints a marker, while an action set to an empty string prints nothing after the
// arrow.
inline void PrintTo(const SmartRAIChoice& c, std::ostream* os)
{
    *os << '{' << c.key.toStdString() << " -> " << c.action.value_or(QStringLiteral("<none>")).toStdString() << '}';
}

} // namespace halix
