#pragma once

#include "utils/Console.h"

#include <QStringList>

namespace halix::test {

// Collects the console lines written while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        m_previous = Console::setSink([this](const QString& line) { m_lines.append(line); });
    }
    ~ConsoleCapture() { Console::setSink(std::move(m_previous)); }

    const QStringList& lines() const { return m_lines; }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }
    bool contains(const QString& text) const { return all().contains(text); }

private:
    QStringList m_lines;
    Console::Sink m_previous;
};

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Lets queued calls (disposals, coalesced refreshes) run.
void processEvents(int turns = 3);

} // namespace halix::test
