#include "components/MultiDateCalendar.h"

#include "components/Kit.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace halix::ui {

MultiDateCalendar::MultiDateCalendar(QDate first, QDate last, QWidget* parent) : QCalendarWidget(parent)
{
    // The interface's language, not the one its window was made in.
    setLocale(QLocale());
    setDateRange(first, last);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Monday);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (date >= minimumDate() && date <= maximumDate())
            Q_EMIT toggled(date);
    });
    // The wheel scrolls the form that holds the calendar; the arrows turn the months.
    if ((m_view = findChild<QAbstractItemView*>())) {
        m_days = m_view->viewport();
        m_days->installEventFilter(this);
    }
}

void MultiDateCalendar::changeEvent(QEvent* event)
{
    // A language switched in place: the names of months and days follow, the week still starts on
    // Monday (a new locale brings its own first day) and the columns are measured again.
    if (event->type() == QEvent::LanguageChange && locale() != QLocale()) {
        setLocale(QLocale());
    } else if (event->type() == QEvent::LocaleChange) {
        setFirstDayOfWeek(Qt::Monday);
        updateGeometry();
    }
    QCalendarWidget::changeEvent(event);
}

QSize MultiDateCalendar::minimumSizeHint() const
{
    QSize hint = QCalendarWidget::minimumSizeHint();
    if (!m_view)
        return hint;
    // Qt measures the headings of the columns after the first, which it keeps for week numbers.
    // This calendar shows none: the first column holds Monday, whose heading is the widest in
    // some languages ("Mo." in German). Each heading is measured here with the font the view
    // draws it in, within the margins its delegate leaves on both sides.
    const QAbstractItemModel* model = m_view->model();
    const int margins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    int column = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QModelIndex heading = model->index(0, c);
        const QFontMetrics metrics(heading.data(Qt::FontRole).value<QFont>());
        column = std::max(column, metrics.horizontalAdvance(heading.data().toString()) + margins + 1);
    }
    const QMargins frame = contentsMargins();
    const int needed = model->columnCount() * column + 2 * m_view->frameWidth() + frame.left() + frame.right();
    hint.setWidth(std::max(hint.width(), needed));
    return hint;
}

QSize MultiDateCalendar::sizeHint() const
{
    return minimumSizeHint();
}

bool MultiDateCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_days && watched == m_days) {
        // Ignored, the wheel goes on to the widgets that hold the calendar.
        event->ignore();
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MultiDateCalendar::setMarkedDates(const QList<QDate>& dates)
{
    QSet<QDate> marked(dates.begin(), dates.end());
    if (marked == m_marked)
        return;
    m_marked = std::move(marked);
    updateCells();
}

QFont MultiDateCalendar::markFont()
{
    return appFont(13, true);
}

QRect MultiDateCalendar::markDisc(const QRect& cell)
{
    // Never smaller than two digits of the day with a little room around them.
    const int digits = QFontMetrics(markFont()).boundingRect(QStringLiteral("88")).width();
    const int side = std::max(std::min(cell.width(), cell.height()) - 4, digits + 8);
    return {cell.center().x() - side / 2, cell.center().y() - side / 2, side, side};
}

void MultiDateCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    // The widget's own single selection is not shown: only the marked dates are.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, palette().base());
    const bool offered = date >= minimumDate() && date <= maximumDate();
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    QColor text = color(colors::darkSlate);
    if (m_marked.contains(date) && offered) {
        const QRect disc = markDisc(rect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color(colors::primary));
        painter->drawEllipse(disc);
        text = Qt::white;
        painter->setFont(markFont());
    } else {
        painter->setFont(appFont(13));
        if (!offered || !inMonth)
            text = color(colors::midGrey);
    }
    painter->setPen(text);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

} // namespace halix::ui
