#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

namespace halix {

// One event of a server-sent event stream: its "data" lines, each followed by a line feed.
struct SSEModel
{
    QString data;
    bool operator==(const SSEModel&) const = default;
};

// Reads an event stream as its bytes arrive, in chunks cut anywhere: UTF-8 is decoded
// across chunks, and lines end at CR, LF or CR LF (a CR ending one chunk and an LF starting
// the next are one line end). "data" lines are collected; "event", "id", "retry" and
// comments are ignored; an empty line completes an event, even an empty one, except after
// nothing but comments (a keep-alive is no event). A line with an unknown field is skipped: the
// first of the stream is written to the console, the others are counted (moreUnknownLines()).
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
    qsizetype bufferedChars() const { return m_line.size() + m_current.data.size(); }
    // The lines with an unknown field skipped after the one written to the console.
    qint64 moreUnknownLines() const { return m_unknownLines > 1 ? m_unknownLines - 1 : 0; }

private:
    void endLine(QList<SSEModel>& events);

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
    qsizetype m_charsWithoutEvent = 0;
    SSEModel m_current;
    // What the lines since the last empty line were.
    bool m_sawComment = false;
    bool m_sawField = false;
};

} // namespace halix
