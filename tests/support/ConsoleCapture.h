#pragma once

#include "support/Wait.h"
#include "utils/Console.h"

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace halix::test {

// Collects the console lines written while it lives, in place of standard error: it installs
// a Qt message handler that keeps the messages of the console's logging category (their text
// only) and passes every other message on. The innermost living capture gets the lines; the
// previous handler comes back when it goes. The outermost capture starts with the console
// judging lines anew (Console::startAnew).
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const;
    QString all() const { return lines().join(QLatin1Char('\n')); }
    bool contains(const QString& text) const { return all().contains(text); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    ConsoleCapture* m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace halix::test
