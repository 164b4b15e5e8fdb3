#pragma once

#include "components/RowAction.h"
#include "pages/abstract/ConsumerPage.h"
#include "pages/abstract/TableColumn.h"
#include "state/Container.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <type_traits>

namespace halix::ui {

class ConfirmationDialog;

// The text form of a selection key: a name or sip as it stands, an id or a position as a number.
template <class Key> QString selectionKeyText(const Key& key)
{
    if constexpr (std::is_convertible_v<Key, QString>)
        return QString(key);
    else
        return QString::number(key);
}

// Where a list page reads the key of its selected record and learns that it changed.
struct SelectionSource
{
    std::function<std::optional<QString>(state::Container&)> key;
    std::function<state::Subscription(state::Container&, std::function<void()>)> listen;

    // A holder whose value is the selected record's key or none (a SelectionController).
    template <class H> static SelectionSource of(const state::Provider<H>& provider)
    {
        return {[p = &provider](state::Container& c) -> std::optional<QString> {
                    const auto& selected = c.get(*p).get();
                    if (!selected)
                        return std::nullopt;
                    return selectionKeyText(*selected);
                },
                [p = &provider](state::Container& c, std::function<void()> changed) {
                    return c.get(*p).listen(std::move(changed));
                }};
    }
};

// The text form of a row, as its record defines it.
template <class T> QString rowText(const T& row)
{
    if constexpr (requires { row.toString(); })
        return QString(row.toString());
    else if constexpr (requires { QString(row); })
        return QString(row);
    else
        return QString::number(row);
}

// Opens the deletion dialog over the window and returns at once. Its action runs `remove`;
// on success it notifies and closes, on failure it writes the error, notifies and stays open
// (the action is disabled while the deletion runs).
ConfirmationDialog* openDeleteDialog(const PageContext& context, const QString& itemText,
                                     std::function<QCoro::Task<>()> remove);

// A page listing records of type T: the operations its list shapes (table, split) call.
template <class T> class DataPage : public ConsumerPage
{
public:
    using Row = T;

    virtual QList<TableColumn<T>> getColumns(const PageContext& context) const = 0;
    // The rows, and how to learn that they changed.
    virtual QList<T> getData(state::Container& ref) const = 0;
    virtual state::Subscription listenData(state::Container& ref, std::function<void()> changed) const = 0;
    virtual SelectionSource getSelectionProvider() const = 0;
    // The key the selection holds for a record: its name, sip or id, or its position in the list
    // where records may repeat.
    virtual QString rowKey(const T& row, qsizetype position) const = 0;
    virtual std::function<void(const PageContext&, const T&)> onSelectedImpl() const = 0;
    virtual QWidget* getDetailImpl(const PageContext& context) const = 0;
    // Actions at the end of a row, painted by the table; called with no row to size the header.
    // An action outlives this call and the row's painting: it keeps the row's key and acts on
    // the record the list holds when it runs, never on a copy of the row or its address.
    virtual QList<RowAction> getActionWidgetsImpl(const PageContext&, const T*) const { return {}; }
    virtual QCoro::Task<> addAction(const PageContext&) const { co_return; }
    virtual QCoro::Task<> deleteAction(const PageContext&, T) const { co_return; }
    virtual QList<QWidget*> getFooterWidgets(const PageContext&) const { return {}; }
    // Whether the columns depend on the selection (a width that changes with it): a change of
    // the selection then recomputes the columns and rows.
    virtual bool columnsFollowSelection() const { return false; }

    virtual QList<RowAction> getActionWidgets(const PageContext& context, const T* row) const
    {
        return getActionWidgetsImpl(context, row);
    }
    // The record of key `key` as the current list holds it; none when no record has that key.
    std::optional<T> rowOfKey(state::Container& ref, const QString& key) const
    {
        const QList<T> rows = getData(ref);
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rowKey(rows[i], i) == key)
                return rows[i];
        return std::nullopt;
    }
    // The selected record as the current list holds it; none when the key names no record.
    std::optional<T> selectedRow(state::Container& ref) const
    {
        const std::optional<QString> key = getSelectionProvider().key(ref);
        return key ? rowOfKey(ref, *key) : std::nullopt;
    }
    void onSelected(const PageContext& context, const T& row) const
    {
        if (auto selected = onSelectedImpl())
            selected(context, row);
    }
    // Opens the deletion dialog of the record of key `key`; null when no record has it. The
    // confirmation deletes the record of that key as the list holds it then.
    ConfirmationDialog* confirmDelete(const PageContext& context, const QString& key) const
    {
        const std::optional<T> shown = rowOfKey(context.container(), key);
        if (!shown)
            return nullptr;
        auto self = std::static_pointer_cast<const DataPage<T>>(shared_from_this());
        return openDeleteDialog(context, rowText(*shown), [self, context, key]() -> QCoro::Task<> {
            const std::optional<T> current = self->rowOfKey(context.container(), key);
            if (current)
                co_await self->deleteAction(context, *current);
        });
    }
};

} // namespace halix::ui
