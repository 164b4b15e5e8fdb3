#pragma once

#include "models/CallLog.h"

#include <QByteArray>
#include <QList>

namespace halix::models {

// Reads the call-log reply straight from its bytes into records, without building a JSON
// tree first: the same rules and the same errors as `CallLog::jsonFields`, several times
// faster on large replies.
class CallLogReader
{
public:
    // Throws json::ReadError naming the fault (path "[i].key"); one bad element fails all.
    static QList<CallLog> read(const QByteArray& bytes);
    // The same, freeing the bytes as it goes where it holds the only reference to them (else
    // as read), and wholly before it returns: a long answer and its records are not both in
    // memory at once.
    static QList<CallLog> readAndFree(QByteArray bytes);
};

} // namespace halix::models
