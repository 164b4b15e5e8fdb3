/*
 * Bounds, flattens and cuts the text of records, so that the cost of measuring depends on a
 * character limit and not on the size of the value. The label keeps the full text, a bounded
 * one-line copy and a tail. Setting the text, a resize and a font change lead to the same cutting
 * step, which starts again from these and writes the result to the base label.
 */
#include "components/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>

namespace halix::ui {

QString boundedText(const QString& text, qsizetype length, int lines)
{
    qsizetype size = std::min(text.size(), length);
    if (lines >= 0) {
        // With `lines` 2, "a\nb\nc" is cut at its second line feed and becomes "a\nb…". A negative
        // count sets no limit.
        qsizetype breaks = 0;
        for (qsizetype i = 0; i < size; ++i)
            if (text.at(i) == QLatin1Char('\n') && ++breaks == lines) {
                size = i;
                break;
            }
    }
    if (size == text.size())
        return text;
    // Here `size` is less than the text's length, so reading the character at `size` stays in
    // range.
    if (size > 0 && text.at(size - 1).isHighSurrogate() && text.at(size).isLowSurrogate())
        --size;
    return text.first(size) + QChar(0x2026);
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

QString oneLineText(const QString& text)
{
    QString line = boundedText(text);
    for (QChar& c : line)
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    return line;
}

QString shownText(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    return metrics.elidedText(oneLineText(text), Qt::ElideRight, std::max(0.0, width));
}

qreal laidWidth(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line is limited by columns and not by a width, so the text does not wrap.
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    return line.naturalTextWidth();
}

QString tooltipText(const QString& text)
{
    return boundedText(text, kShownTextLength, kTooltipLines);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text, const QString& keptTail)
{
    m_full = text;
    // The size hint is measured from this copy, not from the cut text, so a narrow label still
    // asks for its full width.
    m_shown = shownText(text, QFontMetricsF(font()), QWIDGETSIZE_MAX);
    m_tail = keptTail;
    setToolTip(tooltipText(text + keptTail));
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_shown + m_tail) + 2, fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…") + m_tail) + 2, fontMetrics().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
        updateGeometry();
    }
}

void ElidedLabel::elide()
{
    const QFontMetricsF metrics(font());
    if (m_tail.isEmpty()) {
        QLabel::setText(shownText(m_full, metrics, width()));
        return;
    }
    // A centred line may start between pixels: one pixel is kept spare.
    const qreal room = contentsRect().width() - ((alignment() & Qt::AlignHCenter) ? 1 : 0);
    QString text = m_shown;
    // With 100 pixels of room and a tail of 30, the text is cut to 70.
    if (metrics.horizontalAdvance(text + m_tail) > room)
        text = shownText(m_full, metrics, room - metrics.horizontalAdvance(m_tail));
    QLabel::setText(text + m_tail);
}

} // namespace halix::ui
