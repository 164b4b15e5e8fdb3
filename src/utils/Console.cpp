#include "utils/Console.h"

#include <QLoggingCategory>

namespace halix {

Q_LOGGING_CATEGORY(lcHalix, "halix")

namespace {
Console::Sink& currentSink()
{
    static Console::Sink sink;
    return sink;
}
} // namespace

void Console::write(const QString& line)
{
    if (const auto& sink = currentSink())
        sink(line);
    else
        qCInfo(lcHalix).noquote() << line;
}

Console::Sink Console::setSink(Sink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace halix
