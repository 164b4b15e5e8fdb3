#pragma once

// The lines a label that wraps between words draws a text in.

#include <QFont>
#include <QStringList>
#include <QTextLayout>

namespace halix::test {

struct WrappedLine
{
    QString text;
    qreal width = 0; // as drawn, which may pass the label's width when a word does not fit
};

// The lines of `text` as a label `width` wide that wraps between words draws them in `font`.
inline QList<WrappedLine> wrappedLines(QString text, const QFont& font, int width)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<WrappedLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({text.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

} // namespace halix::test
