#include "utils/SSEParser.h"

#include "utils/Console.h"

namespace halix {

QList<SSEModel> SSEParser::feed(QByteArrayView bytes)
{
    QList<SSEModel> events;
    if (m_malformed || m_overflowed)
        return events;
    const QString text = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        m_malformed = true;
        return events;
    }
    for (QChar c : text) {
        if (c == QLatin1Char('\n') && m_afterCarriageReturn) {
            m_afterCarriageReturn = false; // the LF of a CR LF
            continue;
        }
        m_afterCarriageReturn = false;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_afterCarriageReturn = c == QLatin1Char('\r');
            endLine(events);
        } else {
            m_line.append(c);
        }
        if (m_line.size() > kMaxLineChars || m_current.data.size() > kMaxEventChars) {
            m_overflowed = true;
            m_lineOverflowed = m_line.size() > kMaxLineChars;
            m_line.clear();
            m_current = SSEModel{};
            break;
        }
    }
    return events;
}

QString SSEParser::failure() const
{
    if (m_malformed)
        return QStringLiteral("the stream is not valid UTF-8");
    if (!m_overflowed)
        return {};
    return m_lineOverflowed ? QStringLiteral("a line of the stream is longer than %1 characters").arg(kMaxLineChars)
                            : QStringLiteral("an event of the stream is longer than %1 characters").arg(kMaxEventChars);
}

void SSEParser::endLine(QList<SSEModel>& events)
{
    const QString line = std::exchange(m_line, QString());
    if (line.isEmpty()) {
        events.append(std::exchange(m_current, SSEModel{}));
        return;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString field = colon < 0 ? line : line.left(colon);
    if (field.isEmpty())
        return; // a comment
    if (field == QLatin1String("data")) {
        if (colon >= 0)
            m_current.data += line.mid(5) + QLatin1Char('\n');
        return;
    }
    if (field == QLatin1String("event") || field == QLatin1String("id") || field == QLatin1String("retry"))
        return;
    Console::write(QStringLiteral("SSEClient error 0 : ") + line);
}

} // namespace halix
