#pragma once

#include "support/FakeOperator.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace halix::test {

// The call detail records of a site, as the local operator service keeps them (any order;
// answers are newest first). Made on first use around the server's `now()`: calls of last
// month and of this month up to now, one of them on the 1st at 00:10.
QList<json::Json>& fakeCalls(FakeOperator& server, const QString& sandbox);

// One record with the server's keys; `at` is local time.
json::Json fakeCall(const QDateTime& at, const QString& callerId, const QString& callerName, const QString& destId,
                    const QString& destName, const QString& status, qint64 duration);

} // namespace halix::test
