#pragma once

#include "support/Wait.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace halix::test {

// A program run to its end in a process of its own: how it ended, its standard error, and the peak
// of its resident size in KiB, as the kernel accounts for the child.
struct MeasuredRun
{
    int exitCode = -1; // -1: it did not exit (a signal ended it, or it did not start)
    QByteArray err;
    qint64 peakKb = 0;
};

// Runs `program` with `arguments`, its standard input and output on /dev/null, until it ends.
MeasuredRun runMeasured(const QString& program, const QStringList& arguments);

} // namespace halix::test
