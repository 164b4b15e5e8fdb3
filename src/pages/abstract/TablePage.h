/*
 * Shows a list of records as a table page, split in two: TablePage describes the page and carries
 * the hooks a concrete page can override, and TablePageView is the widget that asks it for the
 * detail, footer, search bar and row filter. getContent builds the view and hands it a shared
 * pointer to the page. The page's own two fields are set once, in its constructor; what changes
 * while the page shows, such as the search, is read through the container.
 */
#pragma once

#include "components/WidgetUtils.h"
#include "controllers/TablePageSearchController.h"
#include "pages/abstract/DataPageView.h"
#include "pages/abstract/TableSearch.h"
#include "utils/ApiUtils.h"
#include "utils/Tasks.h"

#include <QVBoxLayout>

namespace halix::ui {

// Declared ahead because the two templates need each other: the view names the page in its base
// class, and the page's getContent creates the view.
template <class T> class TablePage;

// The widgets of a table page; they stay while the page shows and follow the holders.
template <class T> class TablePageView : public DataPageView<T, TablePage<T>>
{
    using Base = DataPageView<T, TablePage<T>>;

public:
    TablePageView(std::shared_ptr<const TablePage<T>> page, const PageContext& context)
        : Base(page, ListShape{false, page->editable(), page->detailBeside(), page->isSearchable(), page->title()},
               context)
    {
        // Called here and not from Base's constructor: while Base is being constructed, virtual
        // calls do not yet reach the overrides below.
        this->start();
    }

    // The rows in the order the table shows them.
    QList<T> shownRows() const
    {
        QList<T> rows;
        for (int row : this->shownSourceRows())
            rows.append(this->recordAt(row));
        return rows;
    }

protected:
    QWidget* makeDetail(bool selected) override { return this->m_page->getDetail(this->context(), selected); }
    QWidget* makeFooter() override
    {
        auto page = this->m_page;
        PageContext context = this->context();
        QObject* view = this;
        auto add = [page, context, view] {
            // The coroutine takes page and context as parameters, not captures: parameters are
            // copied into the coroutine's frame, while captures live in the lambda object, which
            // is gone once `add` returns, possibly with the coroutine still suspended.
            auto run = [](std::shared_ptr<const TablePage<T>> p, PageContext c) -> QCoro::Task<> {
                co_await p->addAction(c);
            };
            startDetached(run(page, context), view);
        };
        return this->tableFooter(page->searchAction(context), add, page->getFooterWidgets(context));
    }
    QList<QWidget*> makeSearchWidgets() override { return this->m_page->getSearchWidgets(this->context()); }
    bool searchKeepsRow(const TableRow& row) const override
    {
        return this->m_page->applySearch(this->ref(), row, this->rowModel()->labels());
    }
};

// A list page shown as a table with sortable headings, an optional search bar, the selected
// row's detail beside or below the table, and a footer with search, add and delete.
template <class T> class TablePage : public DataPage<T>
{
public:
    TablePage(bool editable, bool detailBeside) : m_editable(editable), m_detailBeside(detailBeside) {}

    bool editable() const { return m_editable; }
    bool detailBeside() const { return m_detailBeside; }
    virtual bool isSearchable() const { return true; }

    QWidget* getContent(const PageContext& context) const override
    {
        // Needs a page already owned by a shared_ptr; on a page created any other way
        // shared_from_this() throws.
        auto self = std::static_pointer_cast<const TablePage<T>>(this->shared_from_this());
        return BannerUtils::getWithBanner(new TablePageView<T>(self, context));
    }

    QList<RowAction> getActionWidgets(const PageContext& context, const T* row) const override
    {
        // A page that is not editable offers no row actions at all; the base is not even asked.
        if (!m_editable)
            return {};
        return DataPage<T>::getActionWidgets(context, row);
    }

    // The detail panel: empty without a selected row.
    virtual QWidget* getDetail(const PageContext& context, bool hasSelection) const
    {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("detailPanel"));
        // Without a selection the panel gets neither layout nor fixed size, and getDetailImpl is
        // not called.
        if (!hasSelection)
            return panel;
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        panel->setAttribute(Qt::WA_StyledBackground);
        // Only one dimension is fixed: beside the table the panel is 434 wide and its height is
        // free, below it 380 high and its width is free.
        if (m_detailBeside) {
            panel->setFixedWidth(434);
            panel->setProperty("placement", QStringLiteral("beside"));
        } else {
            panel->setFixedHeight(380);
            panel->setProperty("placement", QStringLiteral("below"));
        }
        layout->addWidget(this->getDetailImpl(context));
        return panel;
    }

    QStringList searchableLabels(const PageContext& context) const
    {
        QStringList labels;
        // Only sortable columns can be searched, in column order. The search bar and the search
        // action both take their labels from here, so they agree.
        for (const auto& column : this->getColumns(context))
            if (column.sortable)
                labels.append(column.labelText());
        return labels;
    }
    virtual std::function<void()> searchAction(const PageContext& context) const
    {
        auto self = std::static_pointer_cast<const TablePage<T>>(this->shared_from_this());
        // The labels are worked out when the action runs, not when it is made. Holding `self`
        // keeps the page alive as long as the action.
        return [self, context] { toggleSearch(context.container(), self->searchableLabels(context)); };
    }
    virtual QList<QWidget*> getSearchWidgets(const PageContext& context) const
    {
        return searchBarWidgets(context.container(), searchableLabels(context));
    }
    // Whether the search keeps a row, from the values computed for it (by column, under `labels`).
    virtual bool applySearch(state::Container& ref, const TableRow& row, const QStringList& labels) const
    {
        return searchKeepsValues(ref.get(tablePageSearchControllerProvider).get(), row, labels);
    }

private:
    bool m_editable;
    bool m_detailBeside;
};

} // namespace halix::ui
