/*
 * Filters table rows by a search text, keeps the searched column labels valid across a language
 * change, and builds the widgets that edit the search. The text, the chosen columns and the toggle
 * are shared through the controller behind `tablePageSearchControllerProvider`: the widgets read
 * it once when built, then write each edit back to it. The filter functions take that state as an
 * argument and change nothing in it. Labels are the identity of a column here, so after a language
 * change the state has to be renamed before stored labels match the new headings.
 */
#include "pages/abstract/TableSearch.h"

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "controllers/TablePageSearchController.h"
#include "i18n/Translation.h"
#include "pages/abstract/SearchFilters.h"
#include "pages/abstract/TableRowModel.h"
#include "state/Container.h"

#include <QHBoxLayout>

namespace halix::ui {

bool searchKeeps(const SearchData& search, const std::function<std::optional<QString>(const QString&)>& textOf)
{
    if (search.search.isEmpty() || search.columns.isEmpty())
        return true;
    // Lowered once, before the loop. With the text "AB", a column reading "Cab 7" becomes "cab 7",
    // contains "ab" and keeps the row.
    const QString wanted = search.search.toLower();
    for (const QString& label : search.columns) {
        const std::optional<QString> text = textOf(label);
        if (text && text->toLower().contains(wanted))
            return true;
    }
    return false;
}

bool searchKeepsValues(const SearchData& search, const TableRow& row, const QStringList& labels)
{
    return searchKeeps(search, [&](const QString& label) -> std::optional<QString> {
        // A lazy row computes this column's value now. Since `searchKeeps` stops at the first
        // match, columns chosen after it stay uncomputed.
        const std::optional<TableValue>& value = row.value(int(labels.indexOf(label)));
        if (!value)
            return std::nullopt;
        return value->text();
    });
}

void toggleSearch(state::Container& ref, const QStringList& searchableLabels)
{
    auto& search = ref.get(tablePageSearchControllerProvider);
    // The toggle is tested first, so a shown bar is hidden even when no column is chosen.
    if (search.get().toggle)
        search.toggleOff();
    else if (search.get().columns.isEmpty())
        search.initSearch(searchableLabels);
    else
        search.toggleOn();
}

QString renamedColumn(const QString& label, const QStringList& before, const QStringList& after)
{
    // Position links the two lists: with before {Name, City} and after {Nom, Ville}, "City" is at
    // 1 and becomes "Ville". Lists of different lengths cannot be paired, so the label stays as it
    // is, like one not found.
    const qsizetype at = before.size() == after.size() ? before.indexOf(label) : -1;
    return at >= 0 ? after[at] : label;
}

void renameSearchedColumns(state::Container& ref, const QStringList& before, const QStringList& after)
{
    auto& holder = ref.get(tablePageSearchControllerProvider);
    QStringList columns;
    for (const QString& label : holder.get().columns)
        columns.append(renamedColumn(label, before, after));
    // Without a difference the state is not set again.
    if (columns != holder.get().columns)
        holder.set(holder.get().copyWith(columns));
}

std::optional<QStringList> ShownColumnLabels::noteAndCompare(const QStringList& now)
{
    const QString language = Localization::instance().languageCode();
    std::optional<QStringList> before;
    // The old labels are copied before `m_labels` is overwritten below. The first call has no
    // language noted yet and so gives none.
    if (!m_language.isEmpty() && language != m_language)
        before = m_labels;
    m_labels = now;
    m_language = language;
    return before;
}

QList<QWidget*> searchBarWidgets(state::Container& ref, const QStringList& searchableLabels)
{
    auto* holder = &ref.get(tablePageSearchControllerProvider);
    const SearchData state = holder->get();

    OrvoTextField::Options options;
    options.width = 300;
    auto* field = OrvoTextField::Standard(state.search, QStringLiteral("shared.search"), options);
    field->setObjectName(QStringLiteral("searchField"));
    // The handlers look the controller up through `ref` when they run, so the container must
    // outlive these widgets.
    QObject::connect(field, &OrvoTextField::changed, field, [&ref](const QString& text) {
        auto& search = ref.get(tablePageSearchControllerProvider);
        search.set(search.get().copyWith(std::nullopt, text));
    });

    OrvoMultiCombobox<QString>::Values values;
    QStringList chosen;
    // Follows the order of `searchableLabels`; a stored column that is not among them is not
    // preselected.
    for (const QString& label : searchableLabels) {
        values.append({label, ComboboxValue::Simple(label)});
        if (state.columns.contains(label))
            chosen.append(label);
    }
    auto* filters = new SearchFilters(values, chosen);
    filters->setObjectName(QStringLiteral("searchFilters"));
    QObject::connect(filters, &ComboboxField::changed, filters, [&ref, filters] {
        auto& search = ref.get(tablePageSearchControllerProvider);
        search.set(search.get().copyWith(QStringList(filters->selected())));
    });

    const QColor blue = color(colors::primary);
    auto* erase = new LabeledActionButton(QStringLiteral("shared.erase_search"), true, SVGIcon::delete_, blue);
    erase->setObjectName(QStringLiteral("eraseSearch"));
    QObject::connect(erase, &LabeledActionButton::tapped, erase,
                     [&ref] { ref.get(tablePageSearchControllerProvider).resetSearch(); });
    auto* done = new LabeledActionButton(QStringLiteral("shared.done"), true, SVGIcon::check, blue);
    done->setObjectName(QStringLiteral("doneSearch"));
    QObject::connect(done, &LabeledActionButton::tapped, done,
                     [&ref] { ref.get(tablePageSearchControllerProvider).toggleOff(); });
    return {field, filters, erase, done};
}

SearchBar::SearchBar(const QList<QWidget*>& widgets, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("searchBar"));
    auto* flow = new FlowLayout(this, FlowLayout::Spread::SpaceAround, 8, 4);
    flow->setContentsMargins(0, 8, 0, 0);
    for (QWidget* widget : widgets)
        flow->addWidget(widget);
}

} // namespace halix::ui
