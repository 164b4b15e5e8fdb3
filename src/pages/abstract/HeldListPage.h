#pragma once

#include "pages/abstract/DataPage.h"
#include "state/Container.h"

#include <functional>
#include <utility>

namespace halix::ui {

// What a tap on a row does to the selection holder.
enum class RowTap {
    selects, // the row becomes the selection
    toggles, // the selected row clears the selection, any other row becomes it
};

// A list page (`Shape`: a TablePage or SplitPage of rows) over the records of one list holder
// (`List`, read by its member `Records`) and a selection holder (`Selection`) that keeps the
// selected row's `key()`. The rows, their listen, the selection source, the row keys and the tap
// follow from the two holders; a row that keeps its position is built from (position, record).
template <class Shape, const auto& List, auto Records, const auto& Selection, RowTap Tap = RowTap::selects>
class HeldListPage : public Shape
{
public:
    using Row = typename Shape::Row;
    using Shape::Shape;

    QList<Row> getData(state::Container& ref) const override
    {
        const auto& records = (ref.get(List).*Records)();
        QList<Row> rows;
        rows.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            if constexpr (requires { Row{i, records[i]}; })
                rows.append(Row{i, records[i]});
            else
                rows.append(Row{records[i]});
        }
        return rows;
    }
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override
    {
        return ref.get(List).listen(std::move(changed));
    }
    SelectionSource getSelectionProvider() const override { return SelectionSource::of(Selection); }
    QString rowKey(const Row& row, qsizetype) const override { return selectionKeyText(row.key()); }
    std::function<void(const PageContext&, const Row&)> onSelectedImpl() const override
    {
        return [](const PageContext& context, const Row& row) {
            auto& selection = context.container().get(Selection);
            if constexpr (Tap == RowTap::toggles)
                selection.toggle(row.key());
            else
                selection.select(row.key());
        };
    }
};

} // namespace halix::ui
