#pragma once

// The growth of the process's peak resident size (VmHWM), from /proc/self.
#include <QFile>

inline qint64 statusKb(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The growth of the peak resident size from construction, in MiB.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5"); // the peak starts again from the current size
        m_start = statusKb("VmRSS:");
    }
    double growthMiB() const { return double(statusKb("VmHWM:") - m_start) / 1024.0; }

private:
    qint64 m_start = 0;
};
