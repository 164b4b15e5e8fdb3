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
// comments are ignored; an empty line completes an event, even an empty one. A line with an
// unknown field is written to the console and skipped.
// A line longer than kMaxLineChars, or an event whose data grows past kMaxEventChars, stops the
// parser: overflowed() becomes true and nothing more is read.
class SSEParser
{
public:
    static constexpr qsizetype kMaxLineChars = 1 << 20;
    static constexpr qsizetype kMaxEventChars = 16 << 20;

    // The events completed by these bytes, in order.
    QList<SSEModel> feed(QByteArrayView bytes);

    // True once the bytes were not valid UTF-8; nothing more is read after that.
    bool malformed() const { return m_malformed; }
    bool overflowed() const { return m_overflowed; }

private:
    void endLine(QList<SSEModel>& events);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_line;
    bool m_afterCarriageReturn = false;
    bool m_malformed = false;
    bool m_overflowed = false;
    SSEModel m_current;
};

} // namespace halix
