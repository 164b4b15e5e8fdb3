#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace halix {

// One event of a server-sent event stream: its "data" lines, each followed by a line feed.
struct SSEModel
{
    QString data;
    // The event's data and its line written to the console repeat a secret, read as one text:
    // neither is shown.
    bool withheld = false;
    bool operator==(const SSEModel&) const = default;
};

// Reads an event stream as its bytes arrive, in chunks cut anywhere: UTF-8 is decoded
// across chunks, and lines end at CR, LF or CR LF (a CR ending one chunk and an LF starting
// the next are one line end). "data" lines are collected; "event", "id", "retry" and
// comments are ignored; an empty line completes an event, even an empty one, except after
// nothing but comments (a keep-alive is no event). A line with an unknown field is skipped: the
// first of the stream is written to the console, the others are counted (moreUnknownLines()).
// That line is written when its event is complete, read with the event's data as one text (a
// secret cut by the line break is found), or when the stream ends (flush()).
// A line longer than kMaxLineChars (a "data" line: one that takes its event past
// kMaxEventChars), an event whose data grows past kMaxEventChars, or more than
// kMaxCharsWithoutEvent characters of lines that add nothing to an event stops the parser:
// overflowed() becomes true and nothing more is read. The largest proposal of a dialplan is a
// few megabytes, which a server may send on one line; a server keeps a stream alive with short
// comments.
class SSEParser
{
public:
    static constexpr qsizetype kMaxLineChars = 1 << 20;
    static constexpr qsizetype kMaxEventChars = 8 << 20;
    static constexpr qsizetype kMaxCharsWithoutEvent = 1 << 20;

    // The events completed by these bytes, in order.
    QList<SSEModel> feed(QByteArrayView bytes);

    // True once the bytes were not valid UTF-8; nothing more is read after that.
    bool malformed() const { return m_malformed; }
    bool overflowed() const { return m_overflowed; }
    // Why reading stopped ("the stream is not valid UTF-8", "a line of the stream is longer
    // than ... characters", ...), or empty.
    QString failure() const;
    // The characters held for the line and the event being read.
    qsizetype bufferedChars() const
    {
        return m_line.size() + m_current.data.size() + (m_unknownLine ? m_unknownLine->size() : 0);
    }
    // The lines with an unknown field skipped after the one written to the console.
    qint64 moreUnknownLines() const { return m_unknownLines > 1 ? m_unknownLines - 1 : 0; }
    // Writes the line with an unknown field of an event not completed.
    void flush() { writeUnknownLine(nullptr); }

private:
    void endLine(QList<SSEModel>& events);
    // Writes the held line with an unknown field, read with the data of `event` (when given) as
    // one text; marks the event withheld when they repeat a secret.
    void writeUnknownLine(SSEModel* event);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // The line being read, but for the value of a "data" line, which goes to m_current.
    QString m_line;
    // The line being read is a "data" line.
    bool m_inData = false;
    bool m_afterCarriageReturn = false;
    bool m_malformed = false;
    bool m_overflowed = false;
    QString m_overflow;
    qint64 m_unknownLines = 0;
    // The first line with an unknown field, until its event is complete, and the length of the
    // event's data before it.
    std::optional<QString> m_unknownLine;
    qsizetype m_unknownLineAt = 0;
    qsizetype m_charsWithoutEvent = 0;
    SSEModel m_current;
    // What the lines since the last empty line were.
    bool m_sawComment = false;
    bool m_sawField = false;
};

} // namespace halix
