#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <functional>
#include <optional>

namespace halix::ui {

// The rows of a list page as a table model. The rows are a copy of the page's list: the
// list itself is never reordered, the proxy above sorts a view of it.
class TableModelBase : public QAbstractTableModel
{
public:
    static constexpr int kTextRole = Qt::UserRole + 1;

    // Negative, zero or positive as row a orders before, with or after row b by `column`.
    virtual int compareRows(int a, int b, int column) const = 0;
    // The row's place in the page's list, which the rows need not follow.
    virtual qsizetype listPosition(int row) const = 0;
    // Whether the page's search keeps the row.
    virtual bool keepsRow(int row) const = 0;
};

// Sorts and filters a TableModelBase without touching its rows. Rows of equal value come in the
// list's order, whichever way the column sorts.
class TableProxyModel : public QSortFilterProxyModel
{
public:
    explicit TableProxyModel(TableModelBase* source, QObject* parent = nullptr);
    // The search changed: filter again.
    void refilter() { invalidateFilter(); }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TableModelBase* m_source;
};

// Shows the rows of another model, or, when it has none, one row whose middle cell (index
// (n - 1) / 2 of n headings) reads the no-data text. The source's row insertions, removals,
// moves and layout changes pass through as such; the no-data row turns into the first row.
class NoDataModel : public QAbstractTableModel
{
public:
    explicit NoDataModel(QAbstractItemModel* source, QObject* parent = nullptr);

    bool isNoDataRow(int row) const { return row == 0 && m_source->rowCount() == 0; }
    // While rows are still to come, the row in place of none stays blank.
    void setWaiting(bool waiting);
    bool isWaiting() const { return m_waiting; }
    int noDataColumn() const { return (columnCount() - 1) / 2; }
    QModelIndex toSource(const QModelIndex& index) const;
    QModelIndex fromSource(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void connectSource();

    QAbstractItemModel* m_source;
    bool m_fromEmpty = false;
    bool m_toEmpty = false;
    bool m_rowsBegun = false;
    bool m_waiting = false;
    QModelIndexList m_layoutBefore;
    QList<QPersistentModelIndex> m_layoutSource;
};

// The heading row of the list pages: each label on one line in the heading font, ending with
// "…" when its column is too narrow, and the sort mark after the label of the sorted column.
class PageHeaderView : public QHeaderView
{
public:
    explicit PageHeaderView(QWidget* parent = nullptr);

    static QFont labelFont();
    // The label as drawn in a section of `width`, with or without the sort mark.
    static QString shownLabel(const QString& label, int width, bool marked);
    // The width a section needs to show `label` whole with the sort mark.
    static int wholeLabelWidth(const QString& label);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The table control of the list pages: heading row 48 high, rows 64 high, no row numbers,
// no selection of its own (the page's selection holder decides the highlight).
class PageTableView : public QTableView
{
public:
    explicit PageTableView(int rowHeight, QWidget* parent = nullptr);

    // The width the columns take at least; a narrower view scrolls horizontally.
    void setMinimumContentWidth(int width);
    int minimumContentWidth() const { return m_minimumContent; }
    // The columns of automatic width share the room the others leave (the view's width, or the
    // minimum content width when that is wider), none narrower than the medium width, past which
    // the view scrolls, and none narrower than its heading and texts need (up to a bound); a last
    // column of row actions, `actionsWidth` wide (0: none), takes what its actions need. Without
    // automatic columns the last column takes the room left, as it does after `std::nullopt`.
    // Call it again when the rows change: the texts' widths are measured then.
    void setAutomaticColumns(std::optional<QList<int>> columns, int actionsWidth);
    // Scrolls `index` into view now, with the rows that came since the last layout counted.
    void reveal(const QModelIndex& index);
    // The row the user aims at (the selected one; none: an invalid index). While it shows, a
    // change of the rows or of the view's height that moves it or hides it scrolls the view just
    // enough to show it whole, once the page is laid out again; nothing else moves the scroll.
    void keepInView(const QModelIndex& index);

    void setModel(QAbstractItemModel* model) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Before a change: notes where the kept row stands in a view of `viewportSize`, when it shows.
    void noteKeptRow(const QSize& viewportSize);
    // After it: when the row moved or the view's height changed and the row no longer shows
    // whole, scrolls just enough to show it.
    void followKeptRow();
    // Lays out the page and the rows that changed, now.
    void settle();
    void applyColumnWidths();
    // The width each automatic column's heading and texts need, measured once per row change.
    void measureAutomaticColumns();

    int m_minimumContent = 0;
    QHash<int, int> m_contentWidths;
    std::optional<QList<int>> m_automatic; // none: the last column stretches
    int m_actionsWidth = 0;
    struct KeptPlace
    {
        int top = 0;        // of the row in the view
        int viewHeight = 0; // of the view
    };
    QPersistentModelIndex m_kept;
    std::optional<KeptPlace> m_keptBefore; // where the kept row stood before the change under way
    bool m_followPending = false;
    QList<QMetaObject::Connection> m_modelChanges;
};

// The box with a 1-wide border of 0xFFB2C0C3 and corner radius 10 that frames a list.
QWidget* tableFrame(QWidget* parent = nullptr);

// The highlight of the selected row.
QColor selectedRowColor();

} // namespace halix::ui
