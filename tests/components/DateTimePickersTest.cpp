// The time picker answers the time shown when validated and nothing when dismissed; the
// multi-date calendar offers its range only, reports the day clicked, marks a day with a disc
// that holds two digits, lets the wheel scroll the form that holds it, and shows its day headings
// whole in the interface's language, switched in place too.

#include "WidgetTestSupport.h"

#include "components/Buttons.h"
#include "components/Kit.h"
#include "components/MultiDateCalendar.h"
#include "components/OrvoTimePicker.h"
#include "models/Language.h"
#include "support/ScopedTheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

namespace halix::ui {
namespace {

TEST(OrvoTimePicker, OpensOnTheTimeAndAnswersTheChosenOne)
{
    test::EnglishTable english;
    OrvoTimePicker picker(QTime(8, 0));
    EXPECT_EQ(picker.hourBox()->value(), 8);
    EXPECT_EQ(picker.minuteBox()->text(), QStringLiteral("00"));
    EXPECT_EQ(picker.hourBox()->maximum(), 23);
    EXPECT_EQ(picker.minuteBox()->maximum(), 59);
    // Its buttons are the kit's, as in every other dialog.
    EXPECT_TRUE(qobject_cast<LabeledActionButton*>(picker.validateButton()));
    EXPECT_TRUE(qobject_cast<LabeledActionButton*>(picker.cancelButton()));
    QSignalSpy answered(&picker, &OrvoTimePicker::answered);
    QSignalSpy dismissed(&picker, &OrvoTimePicker::dismissed);
    picker.open();
    picker.hourBox()->setValue(9);
    picker.minuteBox()->setValue(5);
    EXPECT_EQ(picker.minuteBox()->text(), QStringLiteral("05"));
    QTest::mouseClick(picker.validateButton(), Qt::LeftButton);
    ASSERT_EQ(answered.size(), 1);
    EXPECT_EQ(answered.first().first().value<QTime>(), QTime(9, 5));
    EXPECT_EQ(picker.answer(), QTime(9, 5));
    EXPECT_EQ(dismissed.size(), 0);
}

TEST(OrvoTimePicker, DismissedAnswersNothing)
{
    test::EnglishTable english;
    const std::function<void(OrvoTimePicker&)> closers[] = {
        [](OrvoTimePicker& p) { QTest::mouseClick(p.cancelButton(), Qt::LeftButton); },
        [](OrvoTimePicker& p) { QTest::mouseClick(p.closeButton(), Qt::LeftButton); },
        [](OrvoTimePicker& p) { QTest::keyClick(&p, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        OrvoTimePicker picker(QTime(14, 10));
        QSignalSpy answered(&picker, &OrvoTimePicker::answered);
        QSignalSpy dismissed(&picker, &OrvoTimePicker::dismissed);
        picker.open();
        picker.hourBox()->setValue(3);
        close(picker);
        EXPECT_EQ(answered.size(), 0);
        EXPECT_EQ(dismissed.size(), 1);
        EXPECT_FALSE(picker.answer());
    }
}

// Clicks the cell of `date` in the month shown.
void clickDay(MultiDateCalendar& calendar, QDate date)
{
    auto* view = calendar.findChild<QTableView*>();
    ASSERT_TRUE(view);
    auto* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toInt() != date.day())
                continue;
            // The day of the shown month (not the grey days around it).
            const bool early = row < 2 && date.day() > 20;
            const bool late = row > 3 && date.day() < 15;
            if (early || late)
                continue;
            const QRect cell = view->visualRect(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
    FAIL() << "no cell for " << date.toString(Qt::ISODate).toStdString();
}

TEST(MultiDateCalendar, OffersItsRangeAndReportsTheClickedDay)
{
    MultiDateCalendar calendar(QDate(1970, 1, 1), QDate(2076, 1, 1));
    calendar.resize(400, 300);
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    EXPECT_EQ(calendar.minimumDate(), QDate(1970, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(2076, 1, 1));
    calendar.setMarkedDates({QDate(2027, 5, 1)});
    EXPECT_TRUE(calendar.isMarked(QDate(2027, 5, 1)));

    QSignalSpy toggled(&calendar, &MultiDateCalendar::toggled);
    calendar.setCurrentPage(2027, 5);
    clickDay(calendar, QDate(2027, 5, 14));
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.first().first().value<QDate>(), QDate(2027, 5, 14));

    // The last month: the 1 January 2076 is offered, the days after it are not.
    calendar.setCurrentPage(2076, 1);
    clickDay(calendar, QDate(2076, 1, 1));
    clickDay(calendar, QDate(2076, 1, 2));
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.last().first().value<QDate>(), QDate(2076, 1, 1));

    // The first month: 1 January 1970 is offered.
    calendar.setCurrentPage(1970, 1);
    clickDay(calendar, QDate(1970, 1, 1));
    ASSERT_EQ(toggled.size(), 3);
    EXPECT_EQ(toggled.last().first().value<QDate>(), QDate(1970, 1, 1));
}

// The disc holds "28" whatever the cell's size: the number's advance fits across it and the
// corners of its ink lie inside the circle.
TEST(MultiDateCalendar, TheMarkDiscHoldsTwoDigitsInAnyCell)
{
    const QFontMetrics metrics(MultiDateCalendar::markFont());
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("28"));
    for (const QRect cell : {QRect(0, 0, 14, 12), QRect(10, 20, 32, 17), QRect(0, 0, 54, 40)}) {
        const QRect disc = MultiDateCalendar::markDisc(cell);
        const std::string what = std::to_string(cell.width()) + "x" + std::to_string(cell.height());
        EXPECT_EQ(disc.width(), disc.height()) << what;
        EXPECT_LE(std::abs(disc.center().x() - cell.center().x()), 1) << what;
        EXPECT_LE(std::abs(disc.center().y() - cell.center().y()), 1) << what;
        EXPECT_GE(disc.width(), std::min(cell.width(), cell.height()) - 4) << what;
        EXPECT_GE(disc.width(), metrics.horizontalAdvance(QStringLiteral("28")) + 4) << what;
        EXPECT_LE(std::hypot(ink.width() / 2.0, ink.height() / 2.0), disc.width() / 2.0) << what;
    }
}

// Drawn in a small calendar, the marked 28 stands on the disc: the disc's colour reaches past
// both ends of the number.
TEST(MultiDateCalendar, ASmallCalendarDrawsTheDiscAroundBothDigits)
{
    MultiDateCalendar calendar(QDate(1970, 1, 1), QDate(2076, 1, 1));
    calendar.resize(230, 170);
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    calendar.setCurrentPage(2027, 5);
    calendar.setMarkedDates({QDate(2027, 5, 28)});
    auto* view = calendar.findChild<QTableView*>();
    ASSERT_TRUE(view);
    QRect cell;
    for (int row = 3; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->data(view->model()->index(row, column)).toInt() == 28)
                cell = view->visualRect(view->model()->index(row, column));
    ASSERT_TRUE(cell.isValid());
    ASSERT_LT(std::min(cell.width(), cell.height()) - 4,
              QFontMetrics(MultiDateCalendar::markFont()).horizontalAdvance(QStringLiteral("28")))
        << "the cell is small enough to matter";
    const QImage drawn = view->viewport()->grab().toImage();
    const int half = QFontMetrics(MultiDateCalendar::markFont()).horizontalAdvance(QStringLiteral("28")) / 2;
    const QRgb disc = color(colors::primary).rgb();
    for (const int x : {cell.center().x() - half - 1, cell.center().x() + half + 1}) {
        const QRgb pixel = drawn.pixel(QPoint(x, cell.center().y()) * drawn.devicePixelRatio());
        EXPECT_LE(std::abs(qRed(pixel) - qRed(disc)) + std::abs(qGreen(pixel) - qGreen(disc)) +
                      std::abs(qBlue(pixel) - qBlue(disc)),
                  30)
            << "at x " << x << " of a cell " << cell.left() << ".." << cell.right();
    }
}

// In a scrolling form, a wheel over the days scrolls the form, both ways, and leaves the month
// shown as it was: the wheel is delivered as the system delivers it, to the widget under the
// pointer and then up its parents until one takes it.
TEST(MultiDateCalendar, TheWheelScrollsTheFormAndKeepsTheMonth)
{
    QScrollArea form;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addSpacing(600);
    auto* calendar = new MultiDateCalendar(QDate(1970, 1, 1), QDate(2076, 1, 1));
    calendar->setFixedSize(400, 300);
    column->addWidget(calendar);
    column->addSpacing(600);
    form.setWidget(content);
    form.resize(450, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    calendar->setCurrentPage(2027, 5);
    QScrollBar* bar = form.verticalScrollBar();
    bar->setValue(450);
    QWidget* days = calendar->findChild<QTableView*>()->viewport();
    const QPoint at = days->rect().center();
    ASSERT_EQ(form.window()->childAt(days->mapTo(form.window(), at)), days) << "the pointer is over the days";

    for (const int angle : {-120, 120}) {
        const int before = bar->value();
        QWheelEvent wheel(at, days->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(days, &wheel);
        EXPECT_EQ(bar->value() > before, angle < 0) << "angle " << angle << ": " << before << " -> " << bar->value();
        EXPECT_NE(bar->value(), before) << "angle " << angle;
        EXPECT_EQ(calendar->yearShown(), 2027);
        EXPECT_EQ(calendar->monthShown(), 5) << "angle " << angle;
    }
}

// The day headings as the calendar's view draws them: each one's text, and whether it fits the
// room its column leaves within the margins of the view's delegate.
QList<std::pair<QString, bool>> headings(const MultiDateCalendar& calendar)
{
    QList<std::pair<QString, bool>> found;
    auto* view = calendar.findChild<QTableView*>();
    if (!view)
        return found;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QModelIndex heading = view->model()->index(0, column);
        const QString text = heading.data().toString();
        const qreal advance = QFontMetricsF(heading.data(Qt::FontRole).value<QFont>()).horizontalAdvance(text);
        found.append({text, advance <= view->visualRect(heading).width() - 2 * margin});
    }
    return found;
}

// At its own size, in the theme's font, every day heading is whole, Monday's first: in each
// interface language, and after the language is switched in place from English.
TEST(MultiDateCalendar, EachDayHeadingIsWholeInEachLanguageAndAfterASwitch)
{
    const halix::test::ScopedTheme theme;
    const QLocale before;
    for (const Language language : interfaceLanguages()) {
        const QLocale locale(languageName(language));
        for (const bool switched : {false, true}) {
            SCOPED_TRACE((languageName(language) + (switched ? QStringLiteral(" switched") : QString())).toStdString());
            QLocale::setDefault(switched ? QLocale(QLocale::English) : locale);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* calendar = new MultiDateCalendar(QDate(1970, 1, 1), QDate(2076, 1, 1));
            column->addWidget(calendar, 0, Qt::AlignLeft | Qt::AlignTop);
            window.resize(700, 400);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            if (switched) {
                QLocale::setDefault(locale);
                QEvent change(QEvent::LanguageChange);
                QCoreApplication::sendEvent(&window, &change);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
            const auto shown = headings(*calendar);
            ASSERT_EQ(shown.size(), 7);
            EXPECT_EQ(shown[0].first, locale.dayName(Qt::Monday, QLocale::ShortFormat));
            for (const auto& [text, whole] : shown)
                EXPECT_TRUE(whole) << text.toStdString() << " is cut";
        }
    }
    QLocale::setDefault(before);
}

} // namespace
} // namespace halix::ui
