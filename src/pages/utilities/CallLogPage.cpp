/*
 * Shows the call records as a table under a query form and opens the quality detail of the
 * selected call. The form and the table are not wired to each other here: rows and change notices
 * come from the call log controller through getData() and listenData(). A chosen row is stored as
 * a whole record in the selection controller and comes back to the table as a string from key(),
 * which also names the rows. Several columns paint one thing and sort by another, so a change to a
 * cell's look need not change its order.
 */
#include "pages/utilities/CallLogPage.h"

#include "components/WidgetUtils.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/site/CallLogController.h"
#include "pages/utilities/CallLogDetail.h"
#include "pages/utilities/CallLogSearchForm.h"
#include "utils/CallLogTexts.h"
#include "utils/Console.h"
#include "utils/DateTimeUtils.h"

#include <QVBoxLayout>

namespace halix::ui {

const QString CallLogPage::kPageId = QStringLiteral("CallLogPage");

namespace {

using models::CallLog;
using LogColumn = TableColumn<CallLog>;

// The label is translated when the column is made, so a new language shows only in columns built
// afterwards.
LogColumn textColumn(const QString& labelKey, double width, std::function<QString(const CallLog&)> text)
{
    return LogColumn::Text(std::move(text), translate(labelKey), false, width);
}

// Shown as HH:MM:SS, sorted by the seconds.
LogColumn durationColumn(const QString& labelKey, qint64 CallLog::*seconds)
{
    // The member pointer lets one function serve both durations. The separate value getter makes
    // the order numeric; compared as text, 100 hours would come before 20 hours.
    LogColumn column = textColumn(
        labelKey, 203, [seconds](const CallLog& log) { return DateTimeUtils::secondsToTimeString(log.*seconds); });
    column.valueGetter = [seconds](const CallLog& log) {
        return TableValue(log.*seconds, DateTimeUtils::secondsToTimeString(log.*seconds));
    };
    return column;
}

} // namespace

QString CallLogPage::key(const models::CallLog& log)
{
    // A date of the usual form as its number in three 16-bit characters rather than its 19:
    // a long list keeps one key per call.
    const qint64 code = log.callDate.code();
    // A negative code marks a date that has no number, and its full text then goes into the key.
    const qsizetype dateSize = code >= 0 ? 3 : log.callDate.size();
    QString key;
    // The 2 stands for the two line breaks, so the key is built in a single allocation.
    key.reserve(dateSize + log.callerID.size() + log.destinationID.size() + 2);
    // Shifts of 32, 16 and 0 take the low 48 bits, highest part first: 0x000100020003 becomes the
    // characters 1, 2 and 3. These can be any 16-bit values, even halves of a surrogate pair, so
    // the key is for comparing and not for showing or converting to UTF-8.
    if (code >= 0) {
        for (int shift = 32; shift >= 0; shift -= 16)
            key.append(QChar(char16_t((code >> shift) & 0xffff)));
    } else {
        key.append(log.callDate.text());
    }
    // The line breaks keep the parts apart. Without them, caller "12" with destination "3" and
    // caller "1" with destination "23" would share a key on the same date.
    key.append(QLatin1Char('\n')).append(log.callerID.view()).append(QLatin1Char('\n'));
    key.append(log.destinationID.view());
    return key;
}

TableCell CallLogPage::statusCell(const std::optional<QString>& status)
{
    TableCell cell;
    // The missed call is the starting point, so an absent or unknown status ends up as one. The
    // busy branch changes only the icon and the tooltip and keeps the error colour.
    QString tooltip = QStringLiteral("call_log.missed_call");
    cell.icon = Icon::missed_call;
    cell.color = color(colors::error);
    // An empty optional never equals a string, so a missing status falls through these tests
    // without a check of its own.
    if (status == QStringLiteral("answered")) {
        cell.icon = Icon::phone_ringing;
        cell.color = color(colors::success);
        tooltip = QStringLiteral("call_log.picked_up");
    } else if (status == QStringLiteral("busy")) {
        cell.icon = Icon::busy_computer;
        tooltip = QStringLiteral("call_log.busy");
    } else if (status == QStringLiteral("external")) {
        cell.icon = Icon::outgoing_call;
        cell.color = color(colors::primary);
        tooltip = QStringLiteral("call_log.external");
    }
    // From here the cell carries finished text, not a key, and so stays in the language it was
    // made in.
    cell.tooltip = translate(tooltip);
    cell.tooltipSide = TooltipSide::Below;
    return cell;
}

QWidget* CallLogPage::getContent(const PageContext& context) const
{
    // The table view takes the page as a shared pointer, so the page must already be owned by one;
    // otherwise shared_from_this() throws. The cast is needed because it returns a pointer to a
    // base type.
    auto self = std::static_pointer_cast<const CallLogPage>(shared_from_this());
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("callLogBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CallLogSearchForm(context.container(), body));
    // The stretch leaves the form at its own height and gives the rest to the table.
    column->addWidget(new TablePageView<CallLog>(self, context), 1);
    return BannerUtils::getWithBanner(body);
}

QList<LogColumn> CallLogPage::getColumns(const PageContext&) const
{
    LogColumn quality;
    quality.label = QString();
    quality.width = 48;
    quality.cellPainter = [](const CallLog& log) {
        TableCell cell;
        cell.icon = Icon::circle;
        cell.color = CallLog::getColor(log.getAlertLevel());
        return cell;
    };
    // The cell has only a coloured dot, so the alert level behind the colour serves as the sort
    // value.
    quality.valueGetter = [](const CallLog& log) { return TableValue(qint64(log.getAlertLevel())); };

    LogColumn date = textColumn(QStringLiteral("shared.date"), 155,
                                [](const CallLog& log) { return CallLogTexts::dateTextOf(log.callDate); });
    date.valueGetter = [](const CallLog& log) {
        // The second argument is a function that makes the search text from the value, so no text
        // is built for each row here.
        return TableValue(CallLogTexts::dateValueOf(log.callDate), &CallLogTexts::dateSearchTextOfValue);
    };
    // The cell shows the day only; the time belongs to the sort and search text.
    date.cellPainter = [](const CallLog& log) {
        TableCell cell;
        cell.text = CallLogTexts::dateTextOf(log.callDate);
        return cell;
    };
    // Sorting by date, descending, puts the latest calls on top when the table opens.
    date.defaultSort = true;
    date.ascending = false;

    LogColumn status;
    status.label = translate(QStringLiteral("shared.status"));
    status.width = 100;
    // The cells of the known statuses, made once for all rows.
    const TableCell answered = statusCell(QStringLiteral("answered"));
    const TableCell busy = statusCell(QStringLiteral("busy"));
    const TableCell external = statusCell(QStringLiteral("external"));
    const TableCell missed = statusCell(std::nullopt);
    // The cells are captured by value because the painter outlives this method. Its tests repeat
    // those of statusCell(): a status added there also needs a cell and a branch here, or its rows
    // are painted as missed.
    status.cellPainter = [answered, busy, external, missed](const CallLog& log) {
        const std::optional<QString>& s = log.status;
        if (s == QStringLiteral("answered"))
            return answered;
        if (s == QStringLiteral("busy"))
            return busy;
        if (s == QStringLiteral("external"))
            return external;
        return missed;
    };
    // Sorting uses the raw status, not the translated tooltip, so the order is the same in every
    // language. A missing status counts as an empty string.
    status.valueGetter = [](const CallLog& log) { return TableValue(log.status.value_or(QString())); };

    // Looked up once and copied into both party columns instead of being translated for each row.
    const QString anonymous = translate(QStringLiteral("shared.anonymous"));
    return {
        quality,
        date,
        textColumn(QStringLiteral("shared.time"), 123,
                   [](const CallLog& log) { return CallLogTexts::timeTextOf(log.callDate); }),
        textColumn(QStringLiteral("call_log.picked_up"), 155,
                   [](const CallLog& log) { return CallLogTexts::timeTextOf(log.answerDate); }),
        textColumn(QStringLiteral("call_log.hung_up"), 155,
                   [](const CallLog& log) { return CallLogTexts::timeTextOf(log.hangupDate); }),
        textColumn(QStringLiteral("shared.source"), 0,
                   [anonymous](const CallLog& log) {
                       return CallLogTexts::partyText(log.callerName, log.callerID, anonymous);
                   }),
        textColumn(QStringLiteral("shared.destination"), 0,
                   [anonymous](const CallLog& log) {
                       return CallLogTexts::partyText(log.destinationName, log.destinationID, anonymous);
                   }),
        durationColumn(QStringLiteral("call_log.call_duration"), &CallLog::callDuration),
        durationColumn(QStringLiteral("call_log.billing_duration"), &CallLog::billDuration),
        status,
    };
}

QList<CallLog> CallLogPage::getData(state::Container& ref) const
{
    const auto& state = ref.get(callLogControllerProvider).get();
    // An error takes precedence over a value: the table is emptied rather than left with rows that
    // do not answer the last query.
    if (state.error) {
        Console::write(QStringLiteral("CallLogPage.getData() error : ") + *state.error);
        return {};
    }
    // Before a first result there is no value and the table is empty. Copying the list is cheap,
    // since QList shares its data until one side changes it.
    return state.value.value_or(QList<CallLog>());
}

state::Subscription CallLogPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(callLogControllerProvider).listen(std::move(changed));
}

SelectionSource CallLogPage::getSelectionProvider() const
{
    // The selection is a whole record while the table looks for a row key, so it is converted on
    // each read. With no selection the result is std::nullopt rather than an empty key.
    return {[](state::Container& ref) -> std::optional<QString> {
                const auto& selected = ref.get(callLogSelectionControllerProvider).get();
                if (!selected)
                    return std::nullopt;
                return key(*selected);
            },
            [](state::Container& ref, std::function<void()> changed) {
                return ref.get(callLogSelectionControllerProvider).listen(std::move(changed));
            }};
}

std::function<void(const PageContext&, const CallLog&)> CallLogPage::onSelectedImpl() const
{
    return [](const PageContext& context, const CallLog& log) {
        context.container().get(callLogSelectionControllerProvider).selectCallLog(log);
    };
}

QWidget* CallLogPage::getDetailImpl(const PageContext& context) const
{
    const auto& selected = context.container().get(callLogSelectionControllerProvider).get();
    // The caller gets a widget in either case; with no call selected it is a blank one.
    if (!selected)
        return new QWidget;
    return new CallLogDetail(*selected);
}

} // namespace halix::ui
