/*
 * Turns chunks of bytes into events, keeping between calls whatever a chunk leaves unfinished.
 * feed() decodes the bytes and walks the characters, putting the value of a "data" line straight
 * into m_current and other lines into m_line; endLine() sorts each finished line and, on an empty
 * one, hands out the event. A decoding error or a passed cap sets a flag that makes later calls of
 * feed() return nothing, and failure() gives the reason.
 */
#include "utils/SSEParser.h"

#include "utils/Console.h"
#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <algorithm>

namespace halix {

QList<SSEModel> SSEParser::feed(QByteArrayView bytes)
{
    QList<SSEModel> events;
    if (m_malformed || m_overflowed)
        return events;
    // The decoder keeps an incomplete sequence for the next chunk, so a character cut in two is no
    // error. An invalid byte drops the text of its whole chunk, even complete lines before it.
    const QString text = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        m_malformed = true;
        return events;
    }
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // The CR already ended the line; without this test the LF would pass for an empty line and
        // complete an event.
        if (c == QLatin1Char('\n') && m_afterCarriageReturn) {
            m_afterCarriageReturn = false; // the LF of a CR LF
            continue;
        }
        m_afterCarriageReturn = false;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_afterCarriageReturn = c == QLatin1Char('\r');
            endLine(events);
        } else if (m_inData) {
            // The value up to the line's end at once.
            const QStringView rest = QStringView(text).mid(at);
            qsizetype run = 1;
            while (run < rest.size() && rest[run] != QLatin1Char('\r') && rest[run] != QLatin1Char('\n'))
                ++run;
            m_current.data.append(rest.left(run));
            // The loop adds one more: a run of 10 from index 5 sets this to 14, and 15 is looked
            // at next.
            at += run - 1;
        } else {
            m_line.append(c);
            // The value of a "data" line goes straight into its event: a line of megabytes is
            // never copied whole.
            if (m_line.size() == 5 && m_line == QLatin1String("data:")) {
                // A field such as "database" does not match, as its first five characters are
                // "datab".
                m_inData = true;
                m_line.clear();
            }
        }
        if (m_line.size() > kMaxLineChars)
            m_overflow = QStringLiteral("a line of the stream is longer than %1 characters").arg(kMaxLineChars);
        else if (m_current.data.size() > kMaxEventChars)
            m_overflow = QStringLiteral("an event of the stream is longer than %1 characters").arg(kMaxEventChars);
        else if (m_charsWithoutEvent > kMaxCharsWithoutEvent)
            m_overflow =
                QStringLiteral("the stream sent more than %1 characters without an event").arg(kMaxCharsWithoutEvent);
        if (!m_overflow.isEmpty()) {
            // The event being read is dropped, but those completed earlier in this chunk are still
            // returned.
            m_overflowed = true;
            flush();
            m_inData = false;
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
    return m_overflow;
}

void SSEParser::endLine(QList<SSEModel>& events)
{
    if (m_inData) {
        m_inData = false;
        m_sawField = true;
        m_current.data += QLatin1Char('\n');
        return;
    }
    const QString line = std::exchange(m_line, QString());
    if (line.isEmpty()) {
        // An empty line right after another has neither flag set and does complete an event. A
        // lone ":" and its empty line add 3 to m_charsWithoutEvent: 2 for the comment with its
        // line end, 1 here.
        const bool keepAlive = m_sawComment && !m_sawField;
        m_sawComment = m_sawField = false;
        if (keepAlive) {
            ++m_charsWithoutEvent;
            return;
        }
        SSEModel event = std::exchange(m_current, SSEModel{});
        // Comes before the append, because it may mark the event withheld.
        writeUnknownLine(&event);
        events.append(std::move(event));
        m_charsWithoutEvent = 0;
        return;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QStringView field = colon < 0 ? QStringView(line) : QStringView(line).left(colon);
    (field.isEmpty() ? m_sawComment : m_sawField) = true;
    // Lines that add nothing to an event: a comment, "data" alone, "event", "id", "retry", or
    // an unknown field.
    m_charsWithoutEvent += line.size() + 1;
    if (field.isEmpty() || field == QLatin1String("data") || field == QLatin1String("event") ||
        field == QLatin1String("id") || field == QLatin1String("retry"))
        return;
    // Only the stream's first such line is held, with its place in the event's data; later ones
    // are just counted.
    if (m_unknownLines++ == 0) {
        m_unknownLine = line;
        m_unknownLineAt = m_current.data.size();
    }
}

void SSEParser::writeUnknownLine(SSEModel* event)
{
    if (!m_unknownLine)
        return;
    const QString line = *std::exchange(m_unknownLine, std::nullopt);
    if (event) {
        // The event as its lines came, as far as a console line shows it.
        const qsizetype examined = Console::kMaxLineChars + SecretMask::kSecretReach;
        const QString& data = event->data;
        // The line is put back where it came: with data of "a" LF "b" LF and m_unknownLineAt 2, it
        // stands between the two.
        const QString whole = data.left(std::min(m_unknownLineAt, examined)) + line + QLatin1Char('\n') +
                              data.mid(m_unknownLineAt, examined);
        event->withheld = SecretMask(SessionSecrets::all()).withholds(whole, Console::kMaxLineChars);
    }
    Console::write(Console::kEventStream, QStringLiteral("SSEClient error 0 : "),
                   event && event->withheld ? SecretMask::withheldText(line.size()) : line);
}

} // namespace halix
