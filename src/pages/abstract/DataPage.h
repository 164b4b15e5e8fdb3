#pragma once

#include "pages/abstract/ConsumerPage.h"
#include "pages/abstract/TableColumn.h"
#include "state/Container.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace halix::ui {

class ConfirmationDialog;

// Where a list page reads its selected row and learns that it changed.
template <class T> struct SelectionSource
{
    std::function<std::optional<T>(state::Container&)> read;
    std::function<state::Subscription(state::Container&, std::function<void()>)> listen;

    // A holder whose value is the selected row or none.
    template <class H> static SelectionSource of(const state::Provider<H>& provider)
    {
        return {[p = &provider](state::Container& c) -> std::optional<T> { return c.get(*p).get(); },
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
                                     std::function<QCoro::Task<>(QWidget* dialog)> remove);

// A page listing records of type T: the operations its list shapes (table, split) call.
template <class T> class DataPage : public ConsumerPage
{
public:
    using Row = T;

    virtual QList<TableColumn<T>> getColumns(const PageContext& context) const = 0;
    // The rows, and how to learn that they changed.
    virtual QList<T> getData(state::Container& ref) const = 0;
    virtual state::Subscription listenData(state::Container& ref, std::function<void()> changed) const = 0;
    virtual SelectionSource<T> getSelectionProvider() const = 0;
    virtual std::function<void(const PageContext&, const T&)> onSelectedImpl() const = 0;
    virtual QWidget* getDetailImpl(const PageContext& context) const = 0;
    // Views at the end of a row; called with no row to size the header.
    virtual QList<QWidget*> getActionWidgetsImpl(const PageContext&, const T*) const { return {}; }
    virtual QCoro::Task<> addAction(const PageContext&) const { co_return; }
    virtual QCoro::Task<> deleteAction(const PageContext&, T) const { co_return; }
    virtual QList<QWidget*> getFooterWidgets(const PageContext&) const { return {}; }

    virtual QList<QWidget*> getActionWidgets(const PageContext& context, const T* row) const
    {
        return getActionWidgetsImpl(context, row);
    }
    void onSelected(const PageContext& context, const T& row) const
    {
        if (auto selected = onSelectedImpl())
            selected(context, row);
    }
    ConfirmationDialog* confirmDelete(const PageContext& context, const T& item) const
    {
        auto self = std::static_pointer_cast<const DataPage<T>>(shared_from_this());
        return openDeleteDialog(context, rowText(item), [self, context, item](QWidget*) -> QCoro::Task<> {
            co_await self->deleteAction(context, item);
        });
    }
};

} // namespace halix::ui
