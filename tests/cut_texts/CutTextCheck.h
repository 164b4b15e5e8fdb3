#pragma once

// Finds the texts that a user cannot read whole: cut by their widget's own room or by the part
// of it that its ancestors show, in width or in height, or painted under a cover.
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace halix::test {

// A text that does not fit where it is shown: `needed` and `given` are widths, or heights
// when `height` is set; `coveredBy` names what is painted over a covered text.
struct Cut
{
    QString widgetClass;
    QString path;
    QString text;
    int needed;
    int given;
    bool height = false;
    QString coveredBy;

    // "<class> <path> [<language>] "<text>": needs N px, has M px" (or "... px high", or
    // "covered by ... at x,y").
    QString describe(const QString& language) const;
};

// Whether a line of the text ends in "…".
bool endsElided(const QString& text);

// The widget's object names from its window down ("class" where a widget has none).
QString pathOf(const QWidget* widget);

// The part of `room` (in the widget's coordinates) that its ancestors show. Inside a scrolling
// area the content counts as in sight where the area lets the user scroll to it.
QRect inSight(const QWidget* widget, QRect room);

// The cut texts of the visible widgets below `root` in its window, itself included.
QList<Cut> cutTextsBelow(QWidget* root);
// The cut texts of every visible window.
QList<Cut> cutTexts();

} // namespace halix::test
