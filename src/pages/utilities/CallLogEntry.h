#pragma once

#include "models/CallLog.h"
#include "utils/CallLogRow.h"

namespace halix::ui {

// One call as the call log table lists it: the record and its texts and sort values,
// computed once per reply.
struct CallLogEntry
{
    models::CallLog log;
    CallLogRow row;

    // How a dialog names the call: its date.
    QString toString() const { return log.callDate; }

    // The same call with the same figures (the row follows from the record).
    bool operator==(const CallLogEntry& other) const { return log == other.log; }
};

} // namespace halix::ui
