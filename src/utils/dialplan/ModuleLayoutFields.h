#pragma once

// What the grid rules and the auto-layout read of a module: which rule set applies and the
// link fields and limits of its outputs. The one place that knows the multi-output types.

#include "models/dialplan/DialplanModule.h"

#include <QList>
#include <QString>

#include <optional>

namespace halix {

enum class LayoutRule {
    Fallback,       // a type outside the table
    Terminal,       // OnlyOutModule and the terminal types
    Classic,        // the start module and the classic types
    Conditional,    // the conditional types with two outputs
    ExtendedQueue,  // exit only with a limit
    PersonalStatus, // four status outputs
    Rai,            // choices and a time-out output
    SmartRai,       // choices
    ReadKeys,       // two outputs, or one straight down
    SimpleQueue,    // two outputs, or one straight down
};

// One output of a spread module: its key and the name of the module it leads to.
struct LayoutOutput
{
    QString key;
    std::optional<QString> target;
};

struct ModuleLayoutFields
{
    LayoutRule rule = LayoutRule::Fallback;
    std::optional<QString> next;    // classic kind
    std::optional<QString> onTrue;  // conditional kind
    std::optional<QString> onFalse; // conditional kind
    qint64 maxTime = 0;             // agent queue, simple queue
    qint64 maxCalls = 0;            // agent queue ("maxCall"), simple queue
    qint64 timeout = 0;             // voice menu, key reading
    // The status outputs (in the order available, busy, ringing, unavailable) or the choices.
    QList<LayoutOutput> outputs;
    std::optional<QString> onTimeout; // voice menu
};

ModuleLayoutFields moduleLayoutFields(const DialplanModule& module);

// None or the empty text.
inline bool isUnset(const std::optional<QString>& target)
{
    return !target || target->isEmpty();
}

} // namespace halix
