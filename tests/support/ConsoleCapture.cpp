#include "support/ConsoleCapture.h"

#include <cstring>

namespace halix::test {

namespace {
// The capture that receives the lines now, and the handler in place before the first one.
QMutex activeMutex;
ConsoleCapture* active = nullptr;
QtMessageHandler original = nullptr;
} // namespace

ConsoleCapture::ConsoleCapture()
{
    const QMutexLocker lock(&activeMutex);
    m_outer = active;
    m_previous = qInstallMessageHandler(&ConsoleCapture::handle);
    if (!m_outer) {
        original = m_previous;
        // What the lines written before showed does not judge the lines captured.
        Console::startAnew();
    }
    active = this;
}

ConsoleCapture::~ConsoleCapture()
{
    const QMutexLocker lock(&activeMutex);
    qInstallMessageHandler(m_previous);
    active = m_outer;
}

QStringList ConsoleCapture::lines() const
{
    const QMutexLocker lock(&m_mutex);
    return m_lines;
}

void ConsoleCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler forward = nullptr;
    {
        const QMutexLocker lock(&activeMutex);
        if (active && context.category && std::strcmp(context.category, Console::kCategory) == 0) {
            const QMutexLocker linesLock(&active->m_mutex);
            active->m_lines.append(message);
            return;
        }
        forward = original;
    }
    if (forward)
        forward(type, context, message);
}

} // namespace halix::test
