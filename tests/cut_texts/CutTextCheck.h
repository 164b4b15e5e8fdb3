#pragma once

// Finds what a user cannot see whole: texts (a calendar's day headings among them) cut by their
// widget's own room or by the part of it that its ancestors show, in width or in height, or
// painted under a cover; widgets that run past a container that does not scroll that way, and
// dialogs that run past the window they open over; pictures larger than the part of their widget
// that is shown; read-only fields that show the end of a text too long for them; texts left in
// the previous language after a language switch; framed boxes smaller than a one-line field;
// drop-down lists wider than their control that still cut a line.
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

class QWidget;

namespace halix::test {

// A text that does not fit where it is shown: `needed` and `given` are widths, or heights
// when `height` is set; `coveredBy` names what is painted over a covered text.
struct Cut
{
    enum class Kind {
        Text,          // a text that does not fit
        PastEdge,      // a widget that runs past what its container shows
        Picture,       // a picture larger than what its widget shows
        FieldEnd,      // a read-only field that shows the end of its text, its start hidden
        StaleLanguage, // a text of the previous language
        SmallBox,      // a framed box lower than a field, or narrower than what stands beside it
        WideList,      // a drop-down list wider than its control that cuts a line all the same
        Unbounded      // a text laid out whole however long it is
    };
    QString widgetClass;
    QString path;
    QString text;
    int needed;
    int given;
    bool height = false;
    QString coveredBy;
    Kind kind = Kind::Text;

    // "<class> <path> [<language>] "<text>": needs N px, has M px" (or "... px high", or
    // "covered by ... at x,y"); other kinds say what they are before the sizes.
    QString describe(const QString& language) const;
};

// Whether a line of the text ends in "…".
bool endsElided(const QString& text);

// The widget's object names from its window down ("class" where a widget has none).
QString pathOf(const QWidget* widget);

// The part of `room` (in the widget's coordinates) that its ancestors show. Inside a scrolling
// area the content counts as in sight where the area lets the user scroll to it.
QRect inSight(const QWidget* widget, QRect room);

// The cut texts, widgets and pictures of the visible widgets below `root` in its window, itself
// included; a dialog that runs past the outermost window it stands over.
QList<Cut> cutTextsBelow(QWidget* root);
// The same for every visible window.
QList<Cut> cutTexts();

// The texts that, after a switch from the language of `previous` to that of `current`, show a
// key's text of the previous language: those that differ in the new language, less any text
// that the new language uses itself. Texts with placeholders are left out.
QSet<QString> staleCandidates(const QHash<QString, QString>& previous, const QHash<QString, QString>& current);
// The visible texts below `root` in its window (labels, buttons, tabs, painted captions, fields'
// placeholders) that are among `stale`, and the calendars whose names are not in the language
// of the interface's locale.
QList<Cut> staleTextsBelow(QWidget* root, const QSet<QString>& stale);
// The same for every visible window.
QList<Cut> staleTexts(const QSet<QString>& stale);

// The texts of the visible windows (those of staleTexts, a field's text and every tooltip; not a
// read-only document's) longer than `limit` characters: a view that lays out a record's whole
// text, not its bounded start.
QList<Cut> unboundedTexts(qsizetype limit);

} // namespace halix::test
