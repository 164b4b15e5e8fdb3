/*
 * Edits the query for the call log. Each control writes its change straight into the search
 * controller, which holds the query, and the button starts the search on what is held there. In
 * the other direction the form listens to that controller, so the filter and the limit follow
 * changes made elsewhere.
 */
#include "pages/utilities/CallLogSearchForm.h"

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDatePicker.h"
#include "components/PendingReports.h"
#include "controllers/site/CallLogSearchController.h"
#include "state/Clock.h"
#include "state/Container.h"
#include "utils/DateTimeUtils.h"

namespace halix::ui {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QList<qint64>& CallLogSearchForm::limits()
{
    static const QList<qint64> entries{50, 100, 200, 300, 400, 500, 1000, 2000};
    return entries;
}

CallLogSearchForm::CallLogSearchForm(state::Container& ref, QWidget* parent) : QWidget(parent), m_ref(ref)
{
    setObjectName(QStringLiteral("callLogSearchForm"));
    auto& holder = ref.get(callLogSearchControllerProvider);
    const models::CallLogSearchData start = holder.get();
    const QDateTime now = state::now(ref);
    // Starts from the query as it is at that moment, not from `start`, so changing one field keeps
    // the latest values of the others. The connections copy this lambda, since the local one ends
    // with the constructor.
    auto change = [this](auto apply) {
        auto& search = m_ref.get(callLogSearchControllerProvider);
        search.set(apply(search.get()));
    };
    m_from = OrvoDatePicker::Standard(QStringLiteral("shared.from"), start.from.date(), now, 180, this);
    connect(m_from, &OrvoDatePicker::changed, this, [change](const QString& text) {
        // Text that is not a date, such as one half typed, leaves the query unchanged.
        if (const auto day = DateTimeUtils::stringToDate(text))
            change([&](const models::CallLogSearchData& s) {
                return s.copyWith(models::CallLogSearchData::startOfDay(*day));
            });
    });
    m_to = OrvoDatePicker::Standard(QStringLiteral("shared.to"), start.to.date(), now, 180, this);
    connect(m_to, &OrvoDatePicker::changed, this, [change](const QString& text) {
        if (const auto day = DateTimeUtils::stringToDate(text))
            change([&](const models::CallLogSearchData& s) {
                // This day runs to its end and the "from" day begins at its start, so the same day
                // in both fields covers all of it. std::nullopt stands for a field that is left
                // alone.
                return s.copyWith(std::nullopt, models::CallLogSearchData::endOfDay(*day));
            });
    });
    OrvoTextField::Options filterOptions;
    filterOptions.label = QStringLiteral("shared.filter");
    filterOptions.width = 300;
    m_filter = new OrvoTextField(start.filter.value_or(QString()), filterOptions, this);
    connect(m_filter, &OrvoFieldBase::changed, this, [change](const QString& text) {
        // An emptied filter is passed on as an empty string, which is distinct from the
        // std::nullopt that means no change.
        change([&](const models::CallLogSearchData& s) { return s.copyWith(std::nullopt, std::nullopt, text); });
    });
    OrvoCombobox<qint64>::Values entries;
    for (qint64 limit : limits())
        entries.append({limit, ComboboxValue::Simple(QString::number(limit))});
    m_limit =
        OrvoCombobox<qint64>::Standard(entries, QStringLiteral("shared.limit"), start.limit, true, 96, false, this);
    connect(m_limit, &ComboboxField::changed, this, [this, change] {
        // With no entry chosen the query keeps its former limit.
        if (const std::optional<qint64> limit = m_limit->value())
            change([&](const models::CallLogSearchData& s) {
                return s.copyWith(std::nullopt, std::nullopt, std::nullopt, *limit);
            });
    });
    m_search = new LabeledActionButton(QStringLiteral("shared.search"), true, Icon::magnifying_glass,
                                       color(colors::primary), this);
    connect(m_search, &LabeledActionButton::tapped, this, [this] {
        // A filter typed just before the press belongs to the query.
        flushAllPendingReports();
        m_ref.get(callLogSearchControllerProvider).search();
    });
    m_search->setObjectName(QStringLiteral("callLogSearchButton"));
    auto* flow = new FlowLayout(this, FlowLayout::Spread::SpaceAround, 8, 4);
    for (QWidget* control : QList<QWidget*>{m_from, m_to, m_filter, m_limit, m_search})
        flow->addWidget(control);
    // Subscribed last, because the callback uses m_filter and m_limit, which must exist by then.
    m_subscription = holder.listen([this] {
        const models::CallLogSearchData& search = m_ref.get(callLogSearchControllerProvider).get();
        m_filter->setValue(search.filter.value_or(QString()));
        m_limit->setValue(search.limit);
    });
}

} // namespace halix::ui
