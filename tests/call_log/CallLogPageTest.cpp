// The call log page offscreen, against the local operator service.
#include "pages/utilities/CallLogPage.h"
#include "components/Buttons.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoRadialGauge.h"
#include "components/OrvoTextField.h"
#include "controllers/DomainController.h"
#include "controllers/LoginController.h"
#include "controllers/TablePageSortingController.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/site/CallLogController.h"
#include "pages/abstract/TablePage.h"
#include "pages/utilities/CallLogDetail.h"
#include "pages/utilities/CallLogSearchForm.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorCallLog.h"
#include "support/FakeOperatorSample.h"
#include "support/FakeSecretStore.h"
#include "support/RunTask.h"
#include "support/SampleSiteSession.h"
#include "support/ScopedEnv.h"
#include "utils/CallLogTexts.h"
#include "utils/FreedMemory.h"
#include "utils/Network.h"

#include "utils/Tasks.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSemaphore>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// Replaces the text of a line as the user types it. QTest's key table stops at ASCII, so a
// wider letter goes as a key event carrying its text.
void typeInto(QLineEdit* line, const QString& text)
{
    line->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(line, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

TEST(CallLogStatusCellTest, EveryStatusHasItsIconColourAndTooltip)
{
    const struct
    {
        std::optional<QString> status;
        SVGIcon icon;
        QRgb color;
        const char* tooltip;
    } cases[] = {
        {QStringLiteral("answered"), SVGIcon::phone_ringing, ui::colors::success, "call_log.picked_up"},
        {QStringLiteral("busy"), SVGIcon::busy_computer, ui::colors::error, "call_log.busy"},
        {QStringLiteral("external"), SVGIcon::outgoing_call, ui::colors::primary, "call_log.external"},
        {QStringLiteral("transferred"), SVGIcon::missed_call, ui::colors::error, "call_log.missed_call"},
        {std::nullopt, SVGIcon::missed_call, ui::colors::error, "call_log.missed_call"},
    };
    for (const auto& c : cases) {
        const ui::TableCell cell = ui::CallLogPage::statusCell(c.status);
        const std::string name = c.status.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(cell.icon, c.icon) << name;
        EXPECT_EQ(cell.color, ui::color(c.color)) << name;
        EXPECT_EQ(cell.tooltip, ui::translate(QString::fromLatin1(c.tooltip))) << name;
    }
}

TEST(CallLogDetailTest, GaugesTakeTheirScalesFromTheCallAndAnEmptyStreamHasAZeroScale)
{
    models::CallLog log;
    log.callerID = QStringLiteral("0");
    log.callerName = QStringLiteral("Anonymous caller");
    log.txCount = 200;
    log.rlp = 10;
    log.rxJitter = 0.02;
    log.maxRtt = 0.2;
    ui::CallLogDetail detail(log);
    ASSERT_EQ(detail.gauges().size(), 5);
    const auto received = detail.gauges()[0]->ranges();
    ASSERT_EQ(received.size(), 3);
    for (const auto& range : received)
        EXPECT_EQ(range.to, 0.0);
    const auto sent = detail.gauges()[3]->ranges();
    EXPECT_EQ(sent[0].to, 40.0);
    EXPECT_EQ(sent[1].to, 120.0);
    EXPECT_EQ(sent[2].to, 200.0);
    EXPECT_DOUBLE_EQ(detail.gauges()[1]->value(), 20.0);
    EXPECT_DOUBLE_EQ(detail.gauges()[2]->value(), 200.0);
    // The source label still shows the number of an anonymous caller.
    EXPECT_TRUE(ui::CallLogDetail::partyLabel(QStringLiteral("shared.source"), log.callerName, log.callerID)
                    .endsWith(QStringLiteral(" (Anonymous caller<0>)")));
}

class CallLogPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useSampleDomain(server, m_apiUrl, container));
        auto& login = container.get(loginControllerProvider);
        runTask(login.login(QString::fromLatin1(sample::kDomain), QString::fromLatin1(sample::kSiteUser),
                            QString::fromLatin1(sample::kSitePassword), false));
        ASSERT_TRUE(waitUntil([&] { return !login.isSigningIn() && login.isSiteLoggedIn(); }));
        auto& calls = fakeCalls(server, QString::fromLatin1(sample::kSiteSandbox));
        calls.append(fakeCall(FakeOperator::fixedNow().addSecs(-60), QStringLiteral("0"), QString(),
                              QStringLiteral("201"), QStringLiteral("Reception"), QStringLiteral("answered"), 42));
        context.ref = &container;
        page = std::make_shared<ui::CallLogPage>();
        host = page->getContent(context);
        host->resize(1600, 900);
        host->show();
        view = host->findChild<ui::TablePageView<models::CallLog>*>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return !view->records().isEmpty(); }));
    }
    void TearDown() override
    {
        EXPECT_TRUE(waitFor([] { return detachedTasksRunning() == 0; }, "the tasks left running to end"));
        delete host;
        QCoreApplication::processEvents();
    }

    FakeSecureStorage storage;
    FakeOperator server;
    state::Container container;
    ConsoleCapture console;
    ui::PageContext context;
    std::shared_ptr<ui::CallLogPage> page;
    QWidget* host = nullptr;
    ui::TablePageView<models::CallLog>* view = nullptr;

private:
    std::unique_ptr<ScopedEnv> m_apiUrl;
};

// The call log page over `logs`, shown offscreen, with `selected` chosen first.
struct ShownCallLog
{
    explicit ShownCallLog(const QList<models::CallLog>& logs, const std::optional<models::CallLog>& selected = {})
    {
        container.get(callLogControllerProvider).setValue(logs);
        if (selected)
            container.get(callLogSelectionControllerProvider).selectCallLog(*selected);
        context.ref = &container;
        host.reset(page->getContent(context));
        host->resize(1600, 900);
        host->show();
        view = host->findChild<ui::TablePageView<models::CallLog>*>();
    }
    void sortBy(int column, bool ascending)
    {
        container.get(tablePageSortingControllerProvider).set(SortingData{column, ascending, page->title()});
    }

    state::Container container;
    ui::PageContext context;
    std::shared_ptr<ui::CallLogPage> page = std::make_shared<ui::CallLogPage>();
    std::unique_ptr<QWidget> host;
    ui::TablePageView<models::CallLog>* view = nullptr;
};

// The date column sorts by the date value across a year, the durations by their seconds: as
// text "100:00:00" would come before "10:00:00".
TEST(CallLogPageSortTest, DatesSortByValueAndDurationsBySeconds)
{
    const struct
    {
        const char* date;
        qint64 seconds;
    } calls[] = {{"2026-01-01 00:00:00", 59},
                 {"2025-12-31 23:59:59", 360000},
                 {"2026-01-02T08:00:00", 36000},
                 {"2025-02-15 12:00:00", 7}};
    QList<models::CallLog> logs;
    for (const auto& call : calls) {
        models::CallLog log;
        log.callDate = QString::fromLatin1(call.date);
        log.callerID = QStringLiteral("0612");
        log.destinationID = QStringLiteral("201");
        log.callDuration = call.seconds;
        logs.append(log);
    }
    ShownCallLog shown(logs);
    ASSERT_TRUE(shown.view);
    const auto durationsSortedBy = [&](int column) {
        shown.sortBy(column, true);
        QCoreApplication::processEvents();
        QList<qint64> seconds;
        for (const models::CallLog& log : shown.view->shownRows())
            seconds.append(log.callDuration);
        return seconds;
    };
    const int date = 1;
    const int duration = 7;
    EXPECT_EQ(durationsSortedBy(date), (QList<qint64>{7, 360000, 59, 36000}));
    EXPECT_EQ(durationsSortedBy(duration), (QList<qint64>{7, 59, 36000, 360000}));
}

// What comes while a long list fills the table, or once it is full.
enum class During {
    Nothing,
    NewList,         // the list is read again: a call gone, a call added
    OtherSort,       // the table is sorted by the source column
    RowTapped,       // the second row shown is tapped
    NewListWhenFull, // the list read again once the table is full
    OtherSortWhenFull,
};

// Whether the table reads the no-data text.
bool showsNoData(const ui::ListPageView& view)
{
    const ui::NoDataModel* shown = view.displayModel();
    return shown->isNoDataRow(0) &&
           shown->index(0, shown->noDataColumn()).data().toString() == ui::translate(QStringLiteral("shared.no_data"));
}

// A long list arrives over several turns of the event loop, and so does a new list or a new sort
// of a full table; whatever comes, the table ends as the whole latest list in the chosen order
// (equal values in the list's order). The call selected before keeps its highlight and its
// detail panel, which is not built again while its row is still to come. The rows shown stay
// until the first slice of the new list or order replaces them: no turn shows the no-data row
// while there are calls, which an empty list then shows.
TEST(CallLogPageFillTest, ALongListArrivesInSlicesAndEndsAsTheWholeSortedTable)
{
    constexpr int kCalls = 30000;
    QList<models::CallLog> logs;
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 0; i < kCalls + 1; ++i) {
        models::CallLog log;
        // 997 dates, out of order: many calls share one.
        log.callDate = start.addSecs(qint64(i * 7919 % 997) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        log.callerID = QString::number(600000 + (i * 31 % 50));
        log.destinationID = QStringLiteral("201");
        logs.append(log);
    }
    const models::CallLog added = logs.takeLast();
    const models::CallLog selected = logs[kCalls - 1];
    const int sourceColumn = 5;
    auto newestFirst = [](const models::CallLog& a, const models::CallLog& b) {
        return CallLogTexts::dateValueOf(a.callDate) > CallLogTexts::dateValueOf(b.callDate);
    };
    auto bySource = [](const models::CallLog& a, const models::CallLog& b) { return a.callerID < b.callerID; };

    for (const During during : {During::Nothing, During::NewList, During::OtherSort, During::RowTapped,
                                During::NewListWhenFull, During::OtherSortWhenFull}) {
        SCOPED_TRACE(int(during));
        ShownCallLog shown(logs, selected);
        const auto* view = shown.view;
        ASSERT_TRUE(view);
        EXPECT_LT(view->rowModel()->rowCount(), kCalls);
        const QPointer<QWidget> panel = view->detailPanel();
        EXPECT_TRUE(panel && panel->findChild<ui::CallLogDetail*>());

        int growths = 0; // slices added, each in a turn of its own
        QObject::connect(view->rowModel(), &QAbstractItemModel::rowsInserted, view->rowModel(),
                         [&growths] { ++growths; });
        int noDataTurns = 0;
        // After each turn: whether the table holds `until` rows, and the fill is over when `whole`.
        auto grown = [&](int until, bool whole) {
            return [&, until, whole] {
                const int now = view->rowModel()->rowCount();
                noDataTurns += showsNoData(*view) ? 1 : 0;
                return now >= until && (!whole || !view->isFilling());
            };
        };
        QList<models::CallLog> expected = logs;
        models::CallLog chosen = selected;
        const bool whenFull = during == During::NewListWhenFull || during == During::OtherSortWhenFull;
        if (during != During::Nothing) {
            ASSERT_TRUE(waitUntil(grown(whenFull ? kCalls : 1, whenFull)));
            if (!whenFull) {
                ASSERT_LT(view->rowModel()->rowCount(), kCalls) << "the fill ended in one turn";
            }
            if (during == During::NewList || during == During::NewListWhenFull) {
                expected.removeAt(7);
                expected.append(added);
                shown.container.get(callLogControllerProvider).setValue(expected);
            } else if (during == During::RowTapped) {
                chosen = view->shownRows().at(1);
                QTableView* table = view->table();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(1, 2)).center());
                ASSERT_EQ(shown.container.get(callLogSelectionControllerProvider).get(), chosen);
            } else {
                shown.sortBy(sourceColumn, true);
            }
            if (whenFull) {
                // Not done in one turn: the table fills again, showing the rows it held meanwhile.
                growths = 0;
                EXPECT_TRUE(view->isFilling());
                EXPECT_EQ(view->rowModel()->rowCount(), kCalls);
                EXPECT_FALSE(showsNoData(*view));
            }
        }
        ASSERT_TRUE(waitUntil(grown(int(expected.size()), true)));
        EXPECT_EQ(noDataTurns, 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->rowModel()->rowCount(), expected.size());
        EXPECT_GE(growths, 2);

        if (during == During::OtherSort || during == During::OtherSortWhenFull)
            std::stable_sort(expected.begin(), expected.end(), bySource);
        else
            std::stable_sort(expected.begin(), expected.end(), newestFirst);
        QStringList expectedKeys;
        for (const models::CallLog& log : expected)
            expectedKeys.append(ui::CallLogPage::key(log));
        QStringList shownKeys;
        for (const models::CallLog& log : view->shownRows())
            shownKeys.append(ui::CallLogPage::key(log));
        EXPECT_EQ(shownKeys, expectedKeys);
        // The rows read the sort column's values where the fill left them, each keeping no copy:
        // only the rows painted hold values of their own.
        qsizetype holding = 0;
        for (int i = 0; i < view->rowModel()->rowCount(); ++i)
            holding += view->rowModel()->storedRow(i).values().isEmpty() ? 0 : 1;
        EXPECT_LT(holding, 200);
        EXPECT_EQ(view->rowModel()->selectedKey(), ui::CallLogPage::key(chosen));
        ASSERT_TRUE(view->detailPanel() && view->detailPanel()->findChild<ui::CallLogDetail*>());
        if (during != During::RowTapped) {
            EXPECT_TRUE(panel && view->detailPanel() == panel.data()) << "the detail panel was built again";
        }
        if (during == During::NewListWhenFull) {
            shown.container.get(callLogControllerProvider).setValue(QList<models::CallLog>());
            ASSERT_TRUE(waitUntil([&] { return !view->isFilling(); }));
            EXPECT_TRUE(showsNoData(*view));
        }
    }
}

// Closing the page lets go of the records it showed, its holder's included, and gives the
// memory back to the system; for a short list shown at once and a long one filled in slices.
TEST(CallLogPageFillTest, ClosingThePageFreesTheRecordsAndGivesTheMemoryBack)
{
    for (const int calls : {3, 30000}) {
        SCOPED_TRACE(calls);
        QList<models::CallLog> logs;
        for (int i = 0; i < calls; ++i) {
            models::CallLog log;
            log.callDate = QStringLiteral("2025-03-01 10:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
            log.callerID = QString::number(600000 + i);
            log.destinationID = QStringLiteral("201");
            logs.append(log);
        }
        const int givenBack = FreedMemory::givenBackCount();
        auto shown = std::make_unique<ShownCallLog>(logs);
        ASSERT_TRUE(shown->view);
        ASSERT_TRUE(
            waitUntil([&] { return !shown->view->isFilling() && shown->view->rowModel()->rowCount() == calls; }));
        EXPECT_FALSE(logs.isDetached());
        shown.reset();
        EXPECT_TRUE(waitUntil([&] { return logs.isDetached() && FreedMemory::givenBackCount() > givenBack; }));
    }
}

// Calls that compare equal share their key, and calls that differ in any of date, caller and
// destination do not, whatever form their date has.
TEST(CallLogPageKeyTest, EqualCallsShareAKeyAndOthersDoNot)
{
    auto call = [](const char* date, const char* caller, const char* dest) {
        models::CallLog log;
        log.callDate = QString::fromUtf8(date);
        log.callerID = QString::fromUtf8(caller);
        log.destinationID = QString::fromUtf8(dest);
        return log;
    };
    const QList<models::CallLog> calls = {
        call("2026-03-17 10:00:00", "0612", "201"),
        call("2026-03-17T10:00:00", "0612", "201"),
        call("2026-03-17 10:00:01", "0612", "201"),
        call("2026-03-17 10:00:00", "0613", "201"),
        call("2026-03-17 10:00:00", "0612", "202"),
        call("2026-03-17 10:00:00.5", "0612", "201"),
        call("junk", "0612", "201"),
        call("", "0612", "201"),
        call("9999-12-31 23:59:59", "0612", "201"),
        call("0000-00-00 00:00:00", "0612", "201"),
        call("2026-03-17 10:00:00", "0612\n201", ""),
    };
    for (qsizetype i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(ui::CallLogPage::key(calls[i]), ui::CallLogPage::key(models::CallLog(calls[i]))) << i;
        for (qsizetype j = i + 1; j < calls.size(); ++j)
            EXPECT_NE(ui::CallLogPage::key(calls[i]), ui::CallLogPage::key(calls[j])) << i << " / " << j;
    }
}

// A long list replaced by the answer of another search lets go of the calls it showed once the
// new list has filled the table, and the memory they held is given back. Past its first slice,
// the new list fills only once the rows and calls shown before are freed: while a release is
// under way, it waits.
TEST(CallLogPageFillTest, AListReplacedByASearchIsFreedAndItsMemoryGivenBack)
{
    auto calls = [](int from) {
        QList<models::CallLog> logs;
        for (int i = 0; i < 30000; ++i) {
            models::CallLog log;
            log.callDate = QStringLiteral("2025-03-01 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));
            log.callerID = QString::number(from + i);
            log.destinationID = QStringLiteral("201");
            logs.append(log);
        }
        return logs;
    };
    QList<models::CallLog> first = calls(600000);
    ShownCallLog shown(first);
    auto* view = shown.view;
    ASSERT_TRUE(view);
    const auto filled = [&] { return !view->isFilling() && view->rowModel()->rowCount() == 30000; };
    ASSERT_TRUE(waitUntil(filled));
    const int givenBack = FreedMemory::givenBackCount();
    FreedMemory::releaseStarted(); // one release that does not end until told
    shown.container.get(callLogControllerProvider).setValue(calls(700000));
    const auto newRowsShown = [&] {
        return view->rowModel()->rowCount() > 0 && view->shownRows().value(0).callerID.view().startsWith(u'7');
    };
    const bool firstSlice = waitUntil(newRowsShown);
    QTest::qWait(300);
    const int whileHeld = view->rowModel()->rowCount();
    FreedMemory::releaseEnded();
    ASSERT_TRUE(firstSlice);
    EXPECT_LT(whileHeld, 30000) << "the new rows did not wait for the old ones to be freed";
    ASSERT_TRUE(waitUntil(filled));
    EXPECT_EQ(view->shownRows().value(0).callerID.view().left(1), u"7");
    EXPECT_TRUE(waitUntil([&] { return first.isDetached() && FreedMemory::givenBackCount() > givenBack; }));
}

TEST_F(CallLogPageTest, NewestCallFirstWithAnAnonymousSourceAndTappingItTwiceClosesTheDetail)
{
    const QList<models::CallLog> rows = view->shownRows();
    ASSERT_GE(rows.size(), 2);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(CallLogTexts::dateValueOf(rows[i - 1].callDate), CallLogTexts::dateValueOf(rows[i].callDate)) << i;
    const models::CallLog newest = rows.first();
    EXPECT_EQ(newest.callerID, QStringLiteral("0"));
    const int source = 5;
    ASSERT_EQ(view->displayModel()->headerData(source, Qt::Horizontal, Qt::DisplayRole).toString(),
              ui::translate(QStringLiteral("shared.source")));
    EXPECT_EQ(view->displayModel()->index(0, source).data().toString(),
              ui::translate(QStringLiteral("shared.anonymous")));

    page->onSelected(context, newest);
    QCoreApplication::processEvents();
    auto* detail = host->findChild<ui::CallLogDetail*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->gauges().size(), 5);
    page->onSelected(context, newest);
    QCoreApplication::processEvents();
    EXPECT_FALSE(host->findChild<ui::CallLogDetail*>());
}

TEST_F(CallLogPageTest, OnlyTheSearchButtonQueriesWithTheTypedFilterAndTheDaysChosen)
{
    auto* form = host->findChild<ui::CallLogSearchForm*>();
    ASSERT_TRUE(form);
    const qsizetype before = server.requests().size();
    typeInto(form->filterField()->lineEdit(), QStringLiteral("Ré & co"));
    typeInto(form->toPicker()->textField()->lineEdit(), QStringLiteral("01/02/2024"));
    typeInto(form->fromPicker()->textField()->lineEdit(), QStringLiteral("01/02/2024"));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), before); // typing does not query
    form->searchButton()->click();
    const QString path = FakeOperator::apiPath(QStringLiteral("pbx/getCdr"));
    ASSERT_TRUE(waitUntil([&] {
        const auto request = server.lastRequestTo(path);
        return request && request->query.contains("filter=");
    }));
    const QByteArray query = server.lastRequestTo(path)->query;
    EXPECT_TRUE(query.contains("from=2024-02-01T00:00:00.000Z")) << query.toStdString();
    EXPECT_TRUE(query.contains("to=2024-02-01T23:59:59.999Z")) << query.toStdString();
    EXPECT_TRUE(query.endsWith("&filter=R%C3%A9%20%26%20co")) << query.toStdString();
}

} // namespace
} // namespace halix::test
