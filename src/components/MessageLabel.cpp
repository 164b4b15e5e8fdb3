#include "components/MessageLabel.h"

#include "components/ElidedLabel.h"
#include "constants/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace halix::ui {

namespace {

// The start and length of each line of `text` laid out in `width`.
QList<std::pair<qsizetype, qsizetype>> layLines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<qsizetype, qsizetype>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

int lineAt(const QList<std::pair<qsizetype, qsizetype>>& lines, qsizetype position)
{
    int at = 0;
    while (at + 1 < lines.size() && lines[at + 1].first <= position)
        ++at;
    return at;
}

} // namespace

QString messageLines(const Message& message, const QFont& font, int width)
{
    // The words keep their line breaks (as separators the layout obeys); a record's text is one
    // run of its bounded start.
    QString text;
    QList<std::pair<qsizetype, qsizetype>> records;
    for (const Message::Part& part : message.parts) {
        QString shown = part.record ? oneLineText(part.text) : part.text;
        if (!part.record)
            for (QChar& c : shown)
                if (isLineBreak(c))
                    c = QChar::LineSeparator;
        if (part.record)
            records.append({text.size(), shown.size()});
        text += shown;
    }
    const qreal room = std::max(1, width);
    const QFontMetricsF metrics(font);
    for (qsizetype r = 0; r < records.size(); ++r) {
        const auto [start, length] = records[r];
        if (length == 0)
            continue;
        // The words that follow the record: up to the end of their line (or the next record)
        // when they take at most half a line, such as the field named after a record; else those
        // with no blank between (the closing "”").
        const qsizetype end = start + length;
        const qsizetype bound = r + 1 < records.size() ? records[r + 1].first : text.size();
        qsizetype lineEnd = end;
        while (lineEnd < bound && !isLineBreak(text.at(lineEnd)))
            ++lineEnd;
        qsizetype glued = end;
        while (glued < text.size() && !text.at(glued).isSpace() && !isLineBreak(text.at(glued)))
            ++glued;
        const qreal wholeTail = metrics.horizontalAdvance(text.mid(end, lineEnd - end));
        const qsizetype tail = wholeTail <= room / 2 ? lineEnd : glued;
        // Such words never start a line of their own, which would read as another line of the
        // message: the blank between them and the record does not break.
        if (tail == lineEnd && end < lineEnd && text.at(end) == QLatin1Char(' '))
            text[end] = QChar::Nbsp;
        const auto lines = layLines(text, font, room);
        const int first = lineAt(lines, start);
        if (lineAt(lines, std::max(end, tail) - 1) - first < kRecordLines)
            continue;
        // The record's last line keeps what fits of the rest of it, then "…", and those words.
        const qsizetype cut = std::min(lines[first + kRecordLines - 1].first, end);
        const qreal after = std::min(metrics.horizontalAdvance(text.mid(end, tail - end)), room / 2);
        const QString last = metrics.elidedText(text.mid(cut, end - cut), Qt::ElideRight, room - after);
        text.replace(cut, end - cut, last);
        const qsizetype moved = last.size() - (end - cut);
        for (qsizetype next = r + 1; next < records.size(); ++next)
            records[next].first += moved;
    }
    // A label wraps between words only: where a word is broken, a line break keeps it so.
    QString shown;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (const auto& [start, length] : layLines(text, font, room)) {
        breaks.setPosition(start);
        if (start > 0 && !breaks.isAtBoundary()) {
            shown += QStringView(text).mid(from, start - from);
            shown += QLatin1Char('\n');
            from = start;
        }
    }
    shown += QStringView(text).mid(from);
    shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return shown;
}

MessageLabel::MessageLabel(const Message& message, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMessage(message);
}

void MessageLabel::setMessage(const Message& message)
{
    m_message = message;
    m_laidWidth = -1;
    m_height = {-1, 0};
    layOut(testAttribute(Qt::WA_Resized) ? width() : kFieldWidth);
}

int MessageLabel::textWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

int MessageLabel::heightForWidth(int width) const
{
    if (m_height.first == width)
        return m_height.second;
    const QString lines = messageLines(m_message, font(), textWidth(width));
    const QMargins margins = contentsMargins();
    const QRect room(0, 0, std::max(1, textWidth(width)), 100000);
    const int height = fontMetrics().boundingRect(room, int(alignment()) | Qt::TextWordWrap, lines).height() +
                       margins.top() + margins.bottom() + 2 * margin();
    m_height = {width, height};
    return height;
}

QSize MessageLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QChar(0x2026)), heightForWidth(width())};
}

void MessageLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    layOut(width());
}

void MessageLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_laidWidth = -1;
        m_height = {-1, 0};
        layOut(testAttribute(Qt::WA_Resized) ? width() : kFieldWidth);
    }
}

void MessageLabel::layOut(int width)
{
    if (width == m_laidWidth)
        return;
    m_laidWidth = width;
    QLabel::setText(messageLines(m_message, font(), textWidth(width)));
}

} // namespace halix::ui
