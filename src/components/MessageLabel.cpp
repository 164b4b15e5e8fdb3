#include "components/MessageLabel.h"

#include "components/ElidedLabel.h"
#include "constants/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace halix::ui {

namespace {

const QChar kWordJoiner(0x2060);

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

// The start of `text` cut with "…" that `after` follows on a line `room` wide, as the line lays
// them out (a cut measured alone may pass the room by a fraction of a pixel).
QString elidedBefore(const QString& text, const QString& after, const QFont& font, qreal room)
{
    const QFontMetricsF metrics(font);
    for (qreal budget = room - laidWidth(after, font);; budget -= 1) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(budget, 0));
        if (budget <= 0 || laidWidth(shown + after, font) <= room)
            return shown;
    }
}

// The end of the words that follow a record at `end` and stay on its line: all of them up to
// `lineEnd` when they take at most half a line, such as the field named after a record; else up to
// their first word (a closing "”" alone does not count as one).
qsizetype keptWords(const QString& text, qsizetype end, qsizetype lineEnd, const QFont& font, qreal room)
{
    qsizetype kept = lineEnd;
    while (kept > end && text.at(kept - 1).isSpace())
        --kept;
    if (laidWidth(text.mid(end, kept - end), font) <= room / 2)
        return kept;
    kept = end;
    for (bool word = false; kept < lineEnd && !word;) {
        while (kept < lineEnd && text.at(kept).isSpace())
            ++kept;
        for (; kept < lineEnd && !text.at(kept).isSpace(); ++kept)
            word = word || text.at(kept).isLetterOrNumber();
    }
    return kept;
}

// Holds the words of `text` from `from` to `to` on one line with what stands before them: their
// blanks do not break, and a word joiner stands at every other place a line could break (after a
// hyphen, even before a blank that does not break). Returns how many characters it added.
qsizetype holdTogether(QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (text.at(i) == QLatin1Char(' '))
            text[i] = QChar::Nbsp;
    QList<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype i = std::max<qsizetype>(from, 1); i < to; ++i) {
        finder.setPosition(i);
        if (finder.isAtBoundary())
            breaks.append(i);
    }
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it)
        text.insert(*it, kWordJoiner);
    return breaks.size();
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
    for (qsizetype r = 0; r < records.size(); ++r) {
        const auto [start, length] = records[r];
        if (length == 0)
            continue;
        const qsizetype end = start + length;
        const qsizetype bound = r + 1 < records.size() ? records[r + 1].first : text.size();
        qsizetype lineEnd = end;
        while (lineEnd < bound && !isLineBreak(text.at(lineEnd)))
            ++lineEnd;
        // Words added before the next records move them.
        const auto added = [&](qsizetype count) {
            lineEnd += count;
            for (qsizetype next = r + 1; next < records.size(); ++next)
                records[next].first += count;
        };
        // The words kept with the record's end never break from it, which would read as another
        // line of the message; nor does a dash between blanks further on start a line.
        qsizetype kept = keptWords(text, end, lineEnd, font, room);
        const qsizetype joiners = holdTogether(text, end, kept);
        kept += joiners;
        added(joiners);
        for (qsizetype i = kept; i + 1 < lineEnd; ++i) {
            if (text.at(i) == QLatin1Char(' ') && text.at(i + 1) == QLatin1Char('-') &&
                (i + 2 == lineEnd || text.at(i + 2) == QLatin1Char(' ')))
                added(holdTogether(text, i, i + 2));
        }
        const auto lines = layLines(text, font, room);
        const int first = lineAt(lines, start);
        const int keptLine = lineAt(lines, std::max(end, kept) - 1);
        if (keptLine - first < kRecordLines) {
            // A last word of the record too long to go whole with the kept words onto a line is
            // broken where the rest of it and those words fill the line they end.
            const int endLine = lineAt(lines, end - 1);
            if (endLine != keptLine) {
                qsizetype at = end - 1;
                while (at > lines[endLine].first && laidWidth(text.mid(at - 1, kept - at + 1), font) <= room)
                    --at;
                text.insert(at, QChar::LineSeparator);
                added(1);
            }
            continue;
        }
        // The record's last line keeps what fits of the rest of it, then "…", and the kept words.
        const qsizetype cut = std::min(lines[first + kRecordLines - 1].first, end);
        const QString last = elidedBefore(text.mid(cut, end - cut), text.mid(end, kept - end), font, room);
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
