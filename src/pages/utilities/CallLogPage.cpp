#include "pages/utilities/CallLogPage.h"

#include "components/WidgetUtils.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/site/CallLogController.h"
#include "pages/utilities/CallLogDetail.h"
#include "pages/utilities/CallLogSearchForm.h"
#include "utils/Console.h"

#include <QVBoxLayout>

namespace halix::ui {

const QString CallLogPage::kPageId = QStringLiteral("CallLogPage");

namespace {

using LogColumn = TableColumn<CallLogEntry>;

LogColumn textColumn(const QString& labelKey, double width, QString CallLogRow::*text)
{
    return LogColumn::Text([text](const CallLogEntry& e) { return e.row.*text; }, translate(labelKey), false, width);
}

LogColumn durationColumn(const QString& labelKey, QString CallLogRow::*text, qint64 CallLogRow::*seconds)
{
    LogColumn column = textColumn(labelKey, 203, text);
    column.valueGetter = [text, seconds](const CallLogEntry& e) { return TableValue(e.row.*seconds, e.row.*text); };
    return column;
}

} // namespace

QString CallLogPage::key(const models::CallLog& log)
{
    return log.callDate + QLatin1Char('\n') + log.callerID + QLatin1Char('\n') + log.destinationID;
}

TableCell CallLogPage::statusCell(const std::optional<QString>& status)
{
    TableCell cell;
    QString tooltip = QStringLiteral("call_log.missed_call");
    cell.icon = Icon::missed_call;
    cell.color = color(colors::error);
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
    cell.tooltip = translate(tooltip);
    return cell;
}

QWidget* CallLogPage::getContent(const PageContext& context) const
{
    auto self = std::static_pointer_cast<const CallLogPage>(shared_from_this());
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("callLogBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CallLogSearchForm(context.container(), body));
    column->addWidget(new TablePageView<CallLogEntry>(self, context), 1);
    return BannerUtils::getWithBanner(body);
}

QList<LogColumn> CallLogPage::getColumns(const PageContext&) const
{
    LogColumn quality;
    quality.label = QString();
    quality.width = 48;
    quality.cellPainter = [](const CallLogEntry& e) {
        TableCell cell;
        cell.icon = Icon::circle;
        cell.color = models::CallLog::getColor(e.row.level);
        return cell;
    };
    quality.valueGetter = [](const CallLogEntry& e) { return TableValue(qint64(e.row.level)); };

    LogColumn date = textColumn(QStringLiteral("shared.date"), 155, &CallLogRow::dateText);
    date.valueGetter = [](const CallLogEntry& e) { return TableValue(e.row.dateValue, e.row.dateSearchText); };
    // The cell shows the day only; the time belongs to the sort and search text.
    date.cellPainter = [](const CallLogEntry& e) {
        TableCell cell;
        cell.text = e.row.dateText;
        return cell;
    };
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
    status.cellPainter = [answered, busy, external, missed](const CallLogEntry& e) {
        const std::optional<QString>& s = e.log.status;
        if (s == QStringLiteral("answered"))
            return answered;
        if (s == QStringLiteral("busy"))
            return busy;
        if (s == QStringLiteral("external"))
            return external;
        return missed;
    };
    status.valueGetter = [](const CallLogEntry& e) { return TableValue(e.log.status.value_or(QString())); };

    return {
        quality,
        date,
        textColumn(QStringLiteral("shared.time"), 123, &CallLogRow::timeText),
        textColumn(QStringLiteral("call_log.picked_up"), 155, &CallLogRow::pickedUpText),
        textColumn(QStringLiteral("call_log.hung_up"), 155, &CallLogRow::hungUpText),
        textColumn(QStringLiteral("shared.source"), 0, &CallLogRow::sourceText),
        textColumn(QStringLiteral("shared.destination"), 0, &CallLogRow::destinationText),
        durationColumn(QStringLiteral("call_log.call_duration"), &CallLogRow::durationText, &CallLogRow::callDuration),
        durationColumn(QStringLiteral("call_log.billing_duration"), &CallLogRow::billText, &CallLogRow::billDuration),
        status,
    };
}

QList<CallLogEntry> CallLogPage::getData(state::Container& ref) const
{
    const auto& state = ref.get(callLogControllerProvider).get();
    if (state.error) {
        Console::write(QStringLiteral("CallLogPage.getData() error : ") + *state.error);
        return {};
    }
    const QList<models::CallLog> logs = state.value.value_or(QList<models::CallLog>());
    // The holder's list shares its data with the one seen last while it is unchanged.
    if (logs.isSharedWith(m_shownList) && logs.size() == m_entries.size())
        return m_entries;
    QList<CallLogRow> rows = CallLogRow::of(logs);
    QList<CallLogEntry> entries;
    entries.reserve(logs.size());
    for (qsizetype i = 0; i < logs.size(); ++i)
        entries.append({logs[i], std::move(rows[i])});
    m_shownList = logs;
    m_entries = entries;
    return entries;
}

state::Subscription CallLogPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(callLogControllerProvider).listen(std::move(changed));
}

SelectionSource CallLogPage::getSelectionProvider() const
{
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

std::function<void(const PageContext&, const CallLogEntry&)> CallLogPage::onSelectedImpl() const
{
    return [](const PageContext& context, const CallLogEntry& entry) {
        context.container().get(callLogSelectionControllerProvider).selectCallLog(entry.log);
    };
}

QWidget* CallLogPage::getDetailImpl(const PageContext& context) const
{
    const auto& selected = context.container().get(callLogSelectionControllerProvider).get();
    if (!selected)
        return new QWidget;
    return new CallLogDetail(*selected);
}

} // namespace halix::ui
