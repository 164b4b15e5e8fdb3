/*
 * Finds texts and pictures the user cannot see whole, texts left in the previous language, and
 * overlong texts laid out in full. The walks visit the visible windows and the widgets below them,
 * and each fault becomes a Cut that can describe itself in one line. The fit checks compare the
 * size a text or picture needs with the room its widget gives it, then with the part that
 * inSight() says can be seen or scrolled to. Results depend on the current layout, style and
 * fonts, so the windows must be shown and laid out before a check runs.
 */
#include "CutTextCheck.h"

#include "components/ComboboxPopup.h"
#include "components/ElidedLabel.h"
#include "components/OrvoTextField.h"
#include "components/PaintedCaptions.h"
#include "components/TableCellDelegate.h"
#include "constants/Theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace halix::test {

// Gives one line per fault, for instance: QLabel page/title/QLabel [de] "Name": needs 120 px, has
// 100 px. The sizes mean pixels except for Unbounded, where `needed` is a number of characters.
QString Cut::describe(const QString& language) const
{
    // arg() fills the lowest numbered place first, not the leftmost one. The word for the height
    // therefore goes last and lands in %3, although that stands before %2: "needs 20 px high, has
    // 14 px".
    const QString sizes = QStringLiteral("needs %1 px%3, has %2 px")
                              .arg(needed)
                              .arg(given)
                              .arg(height ? QStringLiteral(" high") : QString());
    QString what;
    switch (kind) {
    case Kind::Text:
        what = coveredBy.isEmpty() ? sizes : QStringLiteral("covered by %1").arg(coveredBy);
        break;
    case Kind::PastEdge:
        what = QStringLiteral("runs past the edge of what its container shows: ") + sizes;
        break;
    case Kind::Picture:
        what = QStringLiteral("picture cropped: ") + sizes;
        break;
    case Kind::FieldEnd:
        what = QStringLiteral("read-only field shows the end, its start hidden: ") + sizes;
        break;
    case Kind::StaleLanguage:
        what = QStringLiteral("left in the previous language");
        break;
    case Kind::SmallBox:
        what = QStringLiteral("framed box smaller than a field: ") + sizes;
        break;
    case Kind::WideList:
        what = QStringLiteral("list wider than its control cuts a line: ") + sizes;
        break;
    case Kind::Unbounded:
        what = QStringLiteral("a text of %1 characters laid out whole").arg(needed);
        break;
    }
    const QString shown = text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text);
    // All five values go into one arg() call, so a shown text that itself contains something like
    // %1 is not taken for a place to fill.
    return QStringLiteral("%1 %2 [%3]%4: %5").arg(widgetClass, path, language, shown, what);
}

// Names run from the window down to the widget. Unnamed widgets and Qt's internal ones, named
// qt_..., are left out, and the class at the end keeps the path of an unnamed widget from being
// empty.
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            parts.prepend(name);
        if (w->isWindow())
            break;
    }
    parts.append(QString::fromLatin1(widget->metaObject()->className()));
    return parts.join(QLatin1Char('/'));
}

// Gives the part of `room`, in the widget's own coordinates, that the user can see or scroll to.
// An empty result means that none of it can be reached.
QRect inSight(const QWidget* widget, QRect room)
{
    QPoint offset;
    // `offset` is the widget's origin seen from the current parent, so moving the parent's
    // rectangle by -offset brings it into the widget's coordinates. A widget 50 px wide at x = 80
    // in a parent 100 px wide gets -80 to 19 and keeps its pixels 0 to 19.
    for (const QWidget* child = widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        offset += child->pos();
        // A viewport is a child of its scroll area, so the area is the grandparent of the scrolled
        // content. Comparing with viewport() keeps other children of the area, such as its bars,
        // out of this branch.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent) {
            // What the user can scroll into the viewport: the bars' ranges, unless a bar is never
            // shown. The scrolled content is not clipped further up.
            QRect reach = parent->rect();
            const QScrollBar* h = area->horizontalScrollBar();
            const QScrollBar* v = area->verticalScrollBar();
            // A view that scrolls by items, not pixels, brings every item into sight when it
            // scrolls at all.
            const auto* items = qobject_cast<const QAbstractItemView*>(area);
            const QRect content = room.translated(offset);
            if (items && items->verticalScrollMode() == QAbstractItemView::ScrollPerItem && v->maximum() > 0) {
                reach.setTop(std::min(reach.top(), content.top()));
                reach.setBottom(std::max(reach.bottom(), content.bottom()));
            } else if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                // The content's position already includes the current scrolling, so the reach is
                // widened by what lies on both sides of it. With the bar at 30 of 200 that is 30
                // px upwards and 170 px downwards.
                reach.adjust(0, -v->value(), 0, v->maximum() - v->value());
            }
            if (items && items->horizontalScrollMode() == QAbstractItemView::ScrollPerItem && h->maximum() > 0) {
                reach.setLeft(std::min(reach.left(), content.left()));
                reach.setRight(std::max(reach.right(), content.right()));
            } else if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                reach.adjust(-h->value(), 0, h->maximum() - h->value(), 0);
            }
            return room & reach.translated(-offset);
        }
        room &= parent->rect().translated(-offset);
    }
    return room;
}

const QChar kEllipsis(0x2026);

// One line ending in "…" is enough. Such a text counts as shortened on purpose, and the fit checks
// leave its size alone.
bool endsElided(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().endsWith(kEllipsis))
            return true;
    return false;
}

namespace {

// Protected members of Qt's widgets, reached as their own subclasses reach them.
struct TabBarAccess : QTabBar
{
    using QTabBar::tabSizeHint;
};
// The using-declaration opens the protected name, while the member pointer formed from it still
// belongs to QPushButton. It can thus be called on any push button without a cast to this struct.
struct PushButtonAccess : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckBoxAccess : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton
{
    using QRadioButton::initStyleOption;
};

// Markup is dropped so that only the visible characters are measured or compared. With AutoText
// the label itself decides by mightBeRichText(), so the same question is asked here.
QString plain(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

QString withoutMnemonic(QString text)
{
    // The doubled sign is parked as a control character while the single ones are removed, and is
    // then put back as one: "Save && &Close" becomes "Save & Close". Without the detour the
    // literal & would be lost.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The cut of a one-line or wrapped text of `needed` size aligned in `room`, or none: the text
// must fit the room, and the part of the widget that its ancestors show, in both directions.
std::optional<Cut> cutOf(const QWidget* widget, const QString& text, QSize needed, QRect room, Qt::Alignment align)
{
    if (text.trimmed().isEmpty() || endsElided(text))
        return std::nullopt;
    // A text larger than its room sticks out on the sides its alignment leaves free: 120 px
    // centred in 100 px passes both edges by 10. The position matters for the check against what
    // the ancestors show.
    const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, align, needed, room);
    const QRect seen = inSight(widget, widget->rect());
    const auto cut = [&](int need, int given, bool high) {
        return Cut{QString::fromLatin1(widget->metaObject()->className()), pathOf(widget), text, need, given, high, {}};
    };
    // Width is judged before height and at most one cut is returned per text. One pixel is
    // forgiven sideways and two in height, so rounding in the font metrics raises no report.
    if (needed.width() > room.width() + 1 || drawn.left() < seen.left() - 1 || drawn.right() > seen.right() + 1)
        return cut(needed.width(), std::min(room.width(), seen.width()), false);
    if (needed.height() > room.height() + 2 || drawn.top() < seen.top() - 2 || drawn.bottom() > seen.bottom() + 2)
        return cut(needed.height(), std::min(room.height(), seen.height()), true);
    return std::nullopt;
}

// Builds a Cut of a given kind from the widget's class and path, leaving `coveredBy` empty. The
// text is optional, since pictures and boxes have none.
Cut faultOf(const QWidget* widget, Cut::Kind kind, int needed, int given, bool high, const QString& text = {})
{
    return Cut{
        QString::fromLatin1(widget->metaObject()->className()), pathOf(widget), text, needed, given, high, {}, kind};
}

// A picture drawn in `drawn` must lie whole in the widget's part that is shown.
std::optional<Cut> croppedPicture(const QWidget* widget, const QRect& drawn)
{
    // Nothing is drawn in an empty rectangle, so there is nothing to crop.
    if (drawn.isEmpty())
        return std::nullopt;
    const QRect seen = inSight(widget, widget->rect());
    if (drawn.left() < seen.left() - 1 || drawn.right() > seen.right() + 1)
        return faultOf(widget, Cut::Kind::Picture, drawn.width(), (seen & drawn).width(), false);
    if (drawn.top() < seen.top() - 1 || drawn.bottom() > seen.bottom() + 1)
        return faultOf(widget, Cut::Kind::Picture, drawn.height(), (seen & drawn).height(), true);
    return std::nullopt;
}

void checkLabelPicture(const QLabel* label, QList<Cut>& cuts)
{
    // Scaled contents are stretched to the label's own room and so cannot outgrow it.
    if (label->hasScaledContents())
        return;
    // The size is taken in layout pixels: a pixmap 200 px wide with a device ratio of 2 needs only
    // 100.
    const QSize size = label->pixmap().deviceIndependentSize().toSize();
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, room);
    // The label's own room is tested first and the part its ancestors show only afterwards, so a
    // cropped picture is told once.
    if (size.width() > room.width() + 1)
        cuts.append(faultOf(label, Cut::Kind::Picture, size.width(), room.width(), false));
    else if (size.height() > room.height() + 1)
        cuts.append(faultOf(label, Cut::Kind::Picture, size.height(), room.height(), true));
    else if (auto cut = croppedPicture(label, drawn))
        cuts.append(*cut);
}

void checkLabel(const QLabel* label, QList<Cut>& cuts)
{
    // A label shows either a picture, a movie or a text. The picture is looked for first, and a
    // movie is left unchecked.
    if (!label->pixmap().isNull()) {
        checkLabelPicture(label, cuts);
        return;
    }
    if (label->movie())
        return;
    const QString text = plain(label->text(), label->textFormat());
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics fm = label->fontMetrics();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // The room's real width makes the text wrap where the label wraps it, while the height of
    // 100000 keeps the measured height from being limited.
    QSize needed = fm.boundingRect(QRect(room.left(), room.top(), room.width(), 100000), flags, text).size();
    if (label->wordWrap()) {
        // A wrapped label lays its lines out as a document does: all of them need room.
        const int frame = label->height() - room.height();
        // heightForWidth() speaks of the whole label, so the frame and margins are taken off
        // before comparing with the room. A label 60 px high with 52 px of room has 8 px of frame;
        // if it asks for 68, its text needs 60.
        needed.setHeight(std::max(needed.height(), label->heightForWidth(label->width()) - frame));
    }
    if (auto cut = cutOf(label, text, needed, room, label->alignment()))
        cuts.append(*cut);
}

void checkButton(QAbstractButton* button, QList<Cut>& cuts)
{
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    // Push buttons, check boxes and radio buttons ask the style for the rectangle left to their
    // contents, which excludes the indicator or the bevel. The push button's element is the
    // starting value, and the other two branches replace it.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        (push->*(&PushButtonAccess::initStyleOption))(&option);
    } else if (auto* check = qobject_cast<QCheckBox*>(button)) {
        (check->*(&CheckBoxAccess::initStyleOption))(&option);
        contents = QStyle::SE_CheckBoxContents;
    } else if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        (radio->*(&RadioButtonAccess::initStyleOption))(&option);
        contents = QStyle::SE_RadioButtonContents;
    } else {
        auto* tool = qobject_cast<QToolButton*>(button);
        // Such a button draws only its icon, so its text is never seen on it.
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QSize hint = button->sizeHint();
        // Other buttons offer no contents rectangle here, so their size hint is compared with
        // their actual size. The height is passed as 0 so that only the width is judged.
        if (auto cut = cutOf(button, text, QSize(hint.width(), 0), button->rect(), Qt::AlignCenter))
            cuts.append(*cut);
        return;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    // The icon stands to the left of the text and takes its width plus a gap of 4 px from the
    // room.
    if (!option.icon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    const QSize needed(button->fontMetrics().horizontalAdvance(text), button->fontMetrics().height());
    if (auto cut = cutOf(button, text, needed, room, Qt::AlignCenter))
        cuts.append(*cut);
}

void checkTabs(QTabBar* bar, QList<Cut>& cuts)
{
    if (bar->elideMode() != Qt::ElideNone)
        return; // the bar cuts its texts with "…" itself
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // A hidden tab is skipped, and so is one that does not lie wholly within the bar, as
        // happens when the bar scrolls its tabs.
        if (!bar->isTabVisible(i) || !bar->rect().contains(tab))
            continue;
        // The width the tab would like is set against the width it got. The access struct is
        // needed because tabSizeHint() is protected.
        const int needed = (bar->*(&TabBarAccess::tabSizeHint))(i).width();
        if (needed > tab.width() + 1 && !endsElided(bar->tabText(i)))
            cuts.append(Cut{QStringLiteral("QTabBar"), pathOf(bar) + QStringLiteral("[%1]").arg(i), bar->tabText(i),
                            needed, tab.width()});
    }
}

// A calendar's day headings are cells of its view, which the view's delegate draws within a
// margin on each side and cuts with "…" where they do not fit, by a fraction of a pixel too: the
// text it is given is whole.
void checkCalendarHeadings(const QCalendarWidget* calendar, QList<Cut>& cuts)
{
    const auto* view = calendar->findChild<QTableView*>();
    // Without the heading row, row 0 of the view would hold days, not headings.
    if (!view || calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader)
        return;
    const QAbstractItemModel* model = view->model();
    // These are the side margins within which the delegate draws a cell's text, so the room below
    // matches what is really available.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex heading = model->index(0, column);
        const QString text = heading.data().toString();
        const QFont font = heading.data(Qt::FontRole).value<QFont>();
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        const QRect room = view->visualRect(heading).adjusted(margin, 0, -margin, 0);
        const QSize needed(int(std::ceil(advance)), QFontMetrics(font).height());
        std::optional<Cut> cut = cutOf(view->viewport(), text, needed, room, Qt::AlignCenter);
        // cutOf() forgives a pixel, but the delegate shortens for less. An advance of 30.4 in 30
        // px rounds up to 31 and passes above, though the heading is drawn with "…"; this second
        // test catches it.
        if (!cut && !text.isEmpty() && advance > room.width())
            cut = faultOf(view->viewport(), Cut::Kind::Text, needed.width(), room.width(), false, text);
        if (cut) {
            // The measuring was done on the view's inner viewport, which would mean little in a
            // report, so the calendar and the column are named instead.
            cut->widgetClass = QStringLiteral("QCalendarWidget");
            cut->path = pathOf(calendar) + QStringLiteral("[heading %1]").arg(column);
            cuts.append(*cut);
        }
    }
}

// The rectangle a caption's lines take in its room (wrapped captions break between words only:
// a word split across lines counts as cut).
QRectF captionInk(const ui::PaintedCaptions::Caption& caption)
{
    const bool wraps = caption.option.wrapMode() != QTextOption::NoWrap;
    // Whatever wrapping the widget uses, the measuring breaks between words only. A word longer
    // than the line then makes the natural width exceed the room, and checkCaptions() reports it.
    QTextOption option = caption.option;
    if (wraps)
        option.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout(caption.text, caption.font);
    layout.setTextOption(option);
    layout.beginLayout();
    double width = 0;
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The layout works at the font's unscaled size, so the room is divided by the scale and
        // the results are multiplied by it afterwards. At scale 0.5 a room of 100 gives lines of
        // 200, and a text of 180 in them takes 90. Captions that do not wrap get a width no text
        // reaches.
        line.setLineWidth(wraps ? caption.room.width() / caption.scale : 1e6);
        width = std::max(width, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    width *= caption.scale;
    height *= caption.scale;
    // A caption without any alignment is placed at the top left.
    const Qt::Alignment align = caption.option.alignment() ? caption.option.alignment() : Qt::AlignLeft | Qt::AlignTop;
    const QRectF& room = caption.room;
    double x = room.left();
    if (align & Qt::AlignHCenter)
        x = room.center().x() - width / 2;
    else if (align & Qt::AlignRight)
        x = room.right() - width;
    double y = room.top();
    if (align & Qt::AlignVCenter)
        y = room.center().y() - height / 2;
    else if (align & Qt::AlignBottom)
        y = room.bottom() - height;
    return QRectF(x, y, width, height);
}

void checkCaptions(const QWidget* widget, const ui::PaintedCaptions& painted, QList<Cut>& cuts)
{
    // Captions, covers and this rectangle are all compared in the widget's own coordinates.
    const QRect seen = inSight(widget, widget->rect());
    const QList<QRectF> covers = painted.paintedCovers();
    const QString widgetClass = QString::fromLatin1(widget->metaObject()->className());
    for (const ui::PaintedCaptions::Caption& caption : painted.paintedCaptions()) {
        if (caption.text.trimmed().isEmpty())
            continue;
        const QRectF ink = captionInk(caption);
        const QRectF& room = caption.room;
        if (!endsElided(caption.text)) {
            // The room is shrunk by half a pixel before it is rounded to whole ones, so that a
            // fractional edge does not seem to lie outside. A caption cut here skips the tests
            // that follow and is told once.
            if (ink.width() > room.width() + 0.5 || !seen.contains(room.adjusted(0.5, 0.5, -0.5, -0.5).toRect()) ||
                (ink.left() < seen.left() - 0.5 || ink.right() > seen.right() + 1.5)) {
                cuts.append(Cut{widgetClass,
                                pathOf(widget),
                                caption.text,
                                int(std::ceil(ink.width())),
                                std::min(int(room.width()), seen.width()),
                                false,
                                {}});
                continue;
            }
            // Line heights are whole pixels in the layout, fractions in the metrics.
            if (ink.height() > room.height() + 1) {
                cuts.append(Cut{widgetClass,
                                pathOf(widget),
                                caption.text,
                                int(std::ceil(ink.height())),
                                int(room.height()),
                                true,
                                {}});
                continue;
            }
        }
        // Nothing painted above a caption may cross its text, elided or not.
        for (const QRectF& cover : covers) {
            // Half a pixel is taken off the text's rectangle, so a mark that only touches its edge
            // does not count as crossing it. A crossing outside the part that can be seen is
            // ignored.
            const QRectF crossed = cover & ink.adjusted(0.5, 0.5, -0.5, -0.5);
            if (crossed.isEmpty() || !seen.intersects(crossed.toAlignedRect()))
                continue;
            // What is left of the width is given as the room: a text of 80 px crossed over 12 has
            // 68. One covering mark is enough, so the loop ends here.
            cuts.append(Cut{widgetClass, pathOf(widget), caption.text, int(std::ceil(ink.width())),
                            int(std::floor(ink.width() - crossed.width())), false,
                            QStringLiteral("a mark %1 x %2 px at %3,%4")
                                .arg(int(std::ceil(cover.width())))
                                .arg(int(std::ceil(cover.height())))
                                .arg(int(cover.left()))
                                .arg(int(cover.top()))});
            break;
        }
    }
}

// A read-only field too narrow for its text shows the text's start: the user reads a link or a
// path from its beginning.
void checkReadOnlyField(QLineEdit* edit, QList<Cut>& cuts)
{
    // An editable field may well show its end while the user types, and a hidden password has no
    // readable start, so neither is checked.
    if (!edit->isReadOnly() || edit->echoMode() != QLineEdit::Normal || edit->text().isEmpty())
        return;
    const QString shown = edit->displayText();
    const QFontMetrics fm = edit->fontMetrics();
    const QMargins margins = edit->textMargins();
    const QRect room = edit->contentsRect().marginsRemoved(margins);
    const int width = fm.horizontalAdvance(shown);
    if (width <= room.width())
        return;
    // The field scrolls its text to its cursor when it paints.
    edit->grab();
    // This asks which character lies just inside the left edge. Position 0 means that the start is
    // shown; a higher one means that the text has been scrolled past it.
    if (edit->cursorPositionAt(QPoint(room.left() + 1, room.center().y())) > 0)
        cuts.append(faultOf(edit, Cut::Kind::FieldEnd, width, room.width(), false, shown));
}

// Views that scroll their content sideways by design: item views, the dialplan canvas and the
// outputs' row of a module view.
bool scrollsByDesign(const QWidget* widget)
{
    // The walk starts at the parent, so an item view itself can still be reported while its
    // contents are not. The canvas and the scroller are recognised by class and object name as
    // texts, so renaming either one brings back reports on their contents.
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w) || w->inherits("halix::ui::DialplanCanvas") ||
            w->objectName() == QLatin1String("outputScroller"))
            return true;
    return false;
}

bool wholeInSight(const QWidget* widget)
{
    const QRect seen = inSight(widget, widget->rect());
    // A whole widget ends at width - 1, so the limit of width - 2 forgives one missing pixel on
    // the right, as the left limit of 1 does; top and bottom work the same way.
    return seen.left() <= 1 && seen.top() <= 1 && seen.right() >= widget->width() - 2 &&
           seen.bottom() >= widget->height() - 2;
}

// A widget that runs past the part of its parent that is shown, where no scroll bar leads to
// the rest (only the outermost such widget is told).
void checkPastEdge(const QWidget* widget, QList<Cut>& cuts)
{
    const QWidget* parent = widget->parentWidget();
    // A parent that is itself cut ends the check, because the fault is told for that parent or one
    // further out. Scroll bars are placed by their area and are left out.
    if (widget->isWindow() || !parent || wholeInSight(widget) || !wholeInSight(parent) ||
        qobject_cast<const QScrollBar*>(widget) || scrollsByDesign(widget))
        return;
    const QRect seen = inSight(widget, widget->rect());
    // Only one direction is told, the width first. An empty intersection can have a negative size,
    // which is raised to 0 for the report.
    if (seen.width() < widget->width() - 2)
        cuts.append(faultOf(widget, Cut::Kind::PastEdge, widget->width(), std::max(0, seen.width()), false));
    else
        cuts.append(faultOf(widget, Cut::Kind::PastEdge, widget->height(), std::max(0, seen.height()), true));
}

// The height of a one-line field of the kit.
int fieldHeight()
{
    // The probe is never shown, so it has to be polished by hand for the style to count in its
    // size hint. Measuring at each call follows the current style and font.
    ui::OrvoTextField probe(QString(), ui::OrvoTextField::Options{});
    probe.ensurePolished();
    return probe.sizeHint().height();
}

// A framed box (a plain frame that draws its outline, a list's or a group's) is at least as
// high as a one-line field, and as wide as the widest widget beside it (up to a field's width):
// an empty one must not pass for a check box.
void checkFramedBox(const QFrame* frame, QList<Cut>& cuts)
{
    // Many widgets, labels among them, derive from QFrame, so the exact class is compared.
    // Horizontal and vertical lines are plain frames too, but they are thin by nature.
    if (frame->metaObject() != &QFrame::staticMetaObject || frame->frameShape() == QFrame::NoFrame ||
        frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
        return;
    if (const int field = fieldHeight(); frame->height() < field) {
        cuts.append(faultOf(frame, Cut::Kind::SmallBox, field, frame->height(), true));
        return;
    }
    int beside = 0;
    // Only visible direct siblings count. A box with nothing beside it leaves `beside` at 0, and
    // then no width is demanded of it.
    for (const QWidget* sibling : frame->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != frame && sibling->isVisible() && !sibling->isWindow())
            beside = std::max(beside, sibling->width());
    if (const int wanted = std::min(kFieldWidth, beside); frame->width() < wanted - 1)
        cuts.append(faultOf(frame, Cut::Kind::SmallBox, wanted, frame->width(), false));
}

void checkContent(QWidget* widget, QList<Cut>& cuts)
{
    // These checks are independent because one widget can be several things at once: a label is
    // also a frame, and a button may also paint captions. Only the last chain picks a single kind.
    if (auto* frame = qobject_cast<QFrame*>(widget))
        checkFramedBox(frame, cuts);
    if (auto* painted = dynamic_cast<const ui::PaintedCaptions*>(widget)) {
        checkCaptions(widget, *painted, cuts);
        // Pictures are rounded outwards to whole pixels, so a partly covered pixel belongs to the
        // picture.
        for (const QRectF& picture : painted->paintedPictures())
            if (auto cut = croppedPicture(widget, picture.toAlignedRect()))
                cuts.append(*cut);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        checkReadOnlyField(edit, cuts);
    if (auto* calendar = qobject_cast<QCalendarWidget*>(widget))
        checkCalendarHeadings(calendar, cuts);
    if (auto* label = qobject_cast<QLabel*>(widget))
        checkLabel(label, cuts);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        checkButton(button, cuts);
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
        checkTabs(bar, cuts);
}

// A dialog lies within the outermost window below it: nothing of it stands past the window the
// user looks at.
void checkDialogPlace(const QDialog* window, QList<Cut>& cuts)
{
    const QWidget* below = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!below)
        return;
    // For a dialog opened from another dialog the climb goes on to the first window, so both are
    // measured against the main one and not against each other.
    while (below->parentWidget())
        below = below->parentWidget()->window();
    // A window's frame may stand a pixel or two beside its content.
    const QRect room = below->geometry().adjusted(-2, -2, 2, 2);
    // Both geometries are those of windows, hence in screen coordinates, and can be compared
    // directly.
    const QRect placed = window->geometry();
    if (placed.left() < room.left() || placed.right() > room.right())
        cuts.append(faultOf(window, Cut::Kind::PastEdge, placed.width(), (placed & room).width(), false));
    else if (placed.top() < room.top() || placed.bottom() > room.bottom())
        cuts.append(faultOf(window, Cut::Kind::PastEdge, placed.height(), (placed & room).height(), true));
}

// A list grows past its control only to show its lines whole, unless the control gives it a width.
void checkListWidth(const ui::ComboboxPopup* popup, QList<Cut>& cuts)
{
    const QWidget* control = popup->parentWidget();
    // A list no wider than its control, give or take a pixel, is accepted, and so is any width the
    // control sets itself through listWidth().
    if (!control || popup->listWidth() || popup->width() <= control->width() + 1)
        return;
    // Extra width is a fault only if a visible line is still cut in spite of it. The first such
    // line is named and the rest are left out.
    for (const ui::ElidedLabel* line : popup->findChildren<ui::ElidedLabel*>())
        if (line->isVisible() && line->isCut()) {
            cuts.append(faultOf(popup, Cut::Kind::WideList, popup->width(), control->width(), false, line->text()));
            return;
        }
}

void checkWidget(QWidget* widget, QList<Cut>& cuts)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return;
    // The count shows whether the content checks added anything. A widget wholly out of sight
    // skips those checks, but is still tested for running past the edge.
    const qsizetype before = cuts.size();
    if (!inSight(widget, widget->rect()).isEmpty())
        checkContent(widget, cuts);
    // A widget whose own text or picture is told cut is not told again.
    if (cuts.size() == before)
        checkPastEdge(widget, cuts);
}

} // namespace

QList<Cut> cutTextsBelow(QWidget* root)
{
    QList<Cut> cuts;
    if (const auto* dialog = qobject_cast<const QDialog*>(root); dialog && dialog->isVisible())
        checkDialogPlace(dialog, cuts);
    if (const auto* popup = qobject_cast<const ui::ComboboxPopup*>(root); popup && popup->isVisible())
        checkListWidth(popup, cuts);
    // findChildren() does not return the root itself, so it is checked separately before its
    // descendants.
    checkWidget(root, cuts);
    // A window below `root` is checked as a window of its own.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->window() == root->window())
            checkWidget(widget, cuts);
    return cuts;
}

// Dialogs and popups are top-level widgets too, so each window is entered here by itself, while
// cutTextsBelow() skips the windows nested under another.
QList<Cut> cutTexts()
{
    QList<Cut> cuts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            cuts.append(cutTextsBelow(window));
    return cuts;
}

// Both tables map a key to its text in one language. The result holds the trimmed old texts that
// should no longer appear: with "Nom" turned into "Name" and "Date" unchanged, only "Nom" remains.
QSet<QString> staleCandidates(const QHash<QString, QString>& previous, const QHash<QString, QString>& current)
{
    QSet<QString> stale;
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        const QString text = it.value().trimmed();
        // A key that is gone from the current table gives an empty text, which differs from the
        // old one, so its old text counts as stale.
        if (!text.isEmpty() && !text.contains(QLatin1Char('$')) && current.value(it.key()).trimmed() != text)
            stale.insert(text);
    }
    // An old text may be right in the new language under another key. Such texts are taken out
    // again, or a correct label would be reported.
    for (const QString& text : current)
        stale.remove(text.trimmed());
    return stale;
}

namespace {

// The texts a widget shows, as the user reads them.
QStringList shownTexts(QWidget* widget)
{
    // What the user typed into a field is not interface text, so a field contributes its
    // placeholder only, and only while it is empty and the placeholder shows.
    QStringList texts;
    if (auto* painted = dynamic_cast<const ui::PaintedCaptions*>(widget))
        for (const ui::PaintedCaptions::Caption& caption : painted->paintedCaptions())
            texts.append(caption.text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->pixmap().isNull())
            texts.append(plain(label->text(), label->textFormat()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        texts.append(withoutMnemonic(button->text()));
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                texts.append(bar->tabText(i));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text().isEmpty())
            texts.append(edit->placeholderText());
    }
    return texts;
}

void checkStale(QWidget* widget, const QSet<QString>& stale, QList<Cut>& cuts)
{
    if (!widget->isVisible() || inSight(widget, widget->rect()).isEmpty())
        return;
    // A calendar names its months and days in its locale's language, the interface's after a
    // switch.
    if (auto* calendar = qobject_cast<QCalendarWidget*>(widget);
        calendar && calendar->locale().language() != QLocale().language())
        cuts.append(faultOf(widget, Cut::Kind::StaleLanguage, 0, 0, false,
                            calendar->locale().dayName(Qt::Monday, QLocale::ShortFormat)));
    // The whole trimmed text must match, so a stale word inside a longer text is not found. The
    // sizes are 0 because describe() does not print them for this kind.
    for (const QString& text : shownTexts(widget))
        if (stale.contains(text.trimmed()))
            cuts.append(faultOf(widget, Cut::Kind::StaleLanguage, 0, 0, false, text));
}

} // namespace

// Walks the window as cutTextsBelow() does: the root first, then the descendants that belong to
// the same window.
QList<Cut> staleTextsBelow(QWidget* root, const QSet<QString>& stale)
{
    QList<Cut> cuts;
    checkStale(root, stale, cuts);
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->window() == root->window())
            checkStale(widget, stale, cuts);
    return cuts;
}

QList<Cut> staleTexts(const QSet<QString>& stale)
{
    QList<Cut> cuts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            cuts.append(staleTextsBelow(window, stale));
    return cuts;
}

// Reports texts of more than `limit` characters that a widget is made to lay out whole, in its
// face or in its tooltip. Length alone is judged, whether or not the text fits.
QList<Cut> unboundedTexts(qsizetype limit)
{
    QList<Cut> cuts;
    const auto check = [&](QWidget* widget) {
        if (!widget->isVisible())
            return;
        // shownTexts() leaves out what a field contains, so that is added below. Tooltips count as
        // well, since they are laid out in full when they open.
        QStringList texts = shownTexts(widget);
        texts.append(widget->toolTip());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts.append(edit->displayText());
        // A read-only document (the configuration summary) is scrolled: each of its lines is bounded.
        if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
            texts.append(edit->isReadOnly() ? edit->toPlainText().split(QLatin1Char('\n'))
                                            : QStringList{edit->toPlainText()});
        // An item view lays out its cells' texts and shows their tooltips, unless its delegate is
        // the tables' own, which bounds both (a heading shows its own words, not the cells').
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
            view && view->model() && !qobject_cast<const QHeaderView*>(view) &&
            !qobject_cast<const ui::TableCellDelegate*>(view->itemDelegate())) {
            const QAbstractItemModel* model = view->model();
            // At most 500 rows are read, which keeps the check quick on large models; longer texts
            // further down are not found.
            for (int row = 0; row < std::min(model->rowCount(view->rootIndex()), 500); ++row)
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    // A cell may show a short text and carry a long tooltip, so both roles are
                    // read.
                    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                        if (const QVariant value = index.data(role); value.canConvert<QString>())
                            texts.append(value.toString());
                }
        }
        // The full length goes into the report, but only the first 80 characters of the text: one
        // of 5000 reads "a text of 5000 characters laid out whole".
        for (const QString& text : texts)
            if (text.size() > limit)
                cuts.append(faultOf(widget, Cut::Kind::Unbounded, int(text.size()), int(limit), false,
                                    text.left(80) + QChar(0x2026)));
    };
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            check(window);
            for (QWidget* widget : window->findChildren<QWidget*>())
                check(widget);
        }
    return cuts;
}

} // namespace halix::test
