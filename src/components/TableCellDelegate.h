#pragma once

#include "components/RowAction.h"
#include "components/TableCell.h"

#include <QStyledItemDelegate>

namespace halix::ui {

// Paints the cells of a table from its model: a TableCell under `kCellRole` (icon, picture,
// chip, text) and the row actions under `kActionsRole`, right-aligned. A tap on an action or on
// a cell with a tap action runs it and is reported by `tapped`; the view asks
// `takeConsumedTap` before treating the click as a row tap.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kCellRole = Qt::UserRole + 20;
    static constexpr int kActionsRole = Qt::UserRole + 21;
    static constexpr int kIconSize = 24;
    static constexpr int kActionBox = 40; // icon and 8 of padding each side
    static constexpr int kActionSpacing = 8;
    static constexpr int kMargin = 16;

    explicit TableCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

public:
    // Where a cell's icon is drawn in its rectangle.
    static QRect iconRect(const QRect& cellRect, const TableCell& cell);
    // The boxes of `count` actions at the end of a cell.
    static QList<QRect> actionRects(const QRect& cell, qsizetype count);
    // The width of a cell that holds `count` actions with its margins.
    static constexpr int actionsWidth(int count)
    {
        return count * kActionBox + (count - 1) * kActionSpacing + 2 * kMargin;
    }
    // Whether the last click was taken by an action or a cell's tap; clears the mark.
    bool takeConsumedTap();

Q_SIGNALS:
    void tapped(const QModelIndex& index);

private:
    bool m_consumed = false;
};

} // namespace halix::ui
