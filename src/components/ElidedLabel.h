#pragma once

#include <QLabel>

class QFontMetricsF;

namespace halix::ui {

// The most characters of a record's text that a view lays out.
inline constexpr qsizetype kShownTextLength = 2000;
// The most lines of a record's text that a tooltip shows.
inline constexpr int kTooltipLines = 20;

// The start of `text` that a view may lay out: at most `length` characters and `lines` lines, a
// character pair never split, followed by "…" where it was cut. Measuring or laying out a whole
// text of megabytes takes seconds; the value itself stays whole where it is kept.
QString boundedText(const QString& text, qsizetype length = kShownTextLength, int lines = -1);
// Whether `c` breaks a line: a line feed, a carriage return, a line or paragraph separator.
bool isLineBreak(QChar c);
// The bounded start of `text` on one line: its line breaks as blanks.
QString oneLineText(const QString& text);
// `text` as one line in `width` drawn with `metrics`: its bounded start, line breaks as spaces,
// cut with "…" where it is wider. Every view of a record's text shows it through here.
QString shownText(const QString& text, const QFontMetricsF& metrics, qreal width);
// The width of `text` laid out on one line in `font`, as the line needs it: with the part of its
// last glyph that stands past its advance (an advance alone may be a pixel short).
qreal laidWidth(const QString& text, const QFont& font);
// `text` as a tooltip shows it: its bounded start of at most `kTooltipLines` lines.
QString tooltipText(const QString& text);

// A one-line plain-text label that cuts its text with an ellipsis when it is too narrow. A kept
// tail (a count such as " (2/3)") follows the text and is never cut: the ellipsis comes before
// it. The tooltip holds the whole line.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text, const QString& keptTail = {});
    // The whole line: the text and its tail.
    QString fullText() const { return m_full + m_tail; }
    // Whether the line is cut to fit.
    bool isCut() const { return text() != fullText(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    QString m_full;
    QString m_shown; // m_full as one line, bounded: what is measured
    QString m_tail;
};

} // namespace halix::ui
