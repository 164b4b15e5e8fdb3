#pragma once

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QSet>

namespace halix::ui {

// A month view that marks a set of dates and offers the days of a range. A click on an
// offered day reports it as `toggled`; the caller decides what the set becomes and hands it
// back with setMarkedDates. The month changes with the arrows only: a wheel over the days
// scrolls what holds the calendar. Its names of months and days follow the interface language,
// and its columns are wide enough for the widest day heading of that language.
class MultiDateCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    MultiDateCalendar(QDate first, QDate last, QWidget* parent = nullptr);

    void setMarkedDates(const QList<QDate>& dates);
    bool isMarked(QDate date) const { return m_marked.contains(date); }
    const QSet<QDate>& markedDates() const { return m_marked; }

    // The disc drawn behind a marked day in `cell`, and the font of its number.
    static QRect markDisc(const QRect& cell);
    static QFont markFont();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void toggled(QDate date);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QSet<QDate> m_marked;
    QPointer<QAbstractItemView> m_view; // the headings and the days
    QPointer<QWidget> m_days;           // the viewport of the days
};

} // namespace halix::ui
