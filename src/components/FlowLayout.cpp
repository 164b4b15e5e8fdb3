/*
 * Breaks layout items into rows and shares out the space that each row leaves free. Measuring and
 * placing use the same pass: heightForWidth runs it without moving anything and setGeometry runs
 * it to place the items, so the reported height follows the same rules as the placement. The pass
 * first fills the rows, then works out padding and spacing row by row. The layout owns its items
 * until takeAt hands them out.
 */
#include "components/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace halix::ui {

FlowLayout::FlowLayout(QWidget* parent, Spread spread, int horizontalPadding, int verticalPadding)
    : QLayout(parent), m_spread(spread), m_hPad(horizontalPadding), m_vPad(verticalPadding)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

// The caller owns the returned item and must delete it. An index out of range gives null, which
// also ends the destructor's loop.
QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item can stand alone in its row, so the widest and the tallest padded item set the
        // minimum, not a sum.
        size = size.expandedTo(item->minimumSize() + QSize(2 * m_hPad, 2 * m_vPad));
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row holding everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Two items 100 wide with padding 16 and gap 10 need 132 + 142 = 274.
        width += hint.width() + 2 * m_hPad + (width > 0 ? m_gap : 0);
        height = std::max(height, hint.height() + 2 * m_vPad);
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

void FlowLayout::setRowAlignment(Qt::Alignment alignment)
{
    m_rowAlignment = alignment;
    invalidate();
}

void FlowLayout::setPaddingGivesWay(bool givesWay)
{
    m_paddingGivesWay = givesWay;
    invalidate();
}

void FlowLayout::setGap(int gap)
{
    m_gap = gap;
    invalidate();
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int available = std::max(0, area.width());

    // Each item takes its preferred width, clamped to the row's width but never below its minimum.
    struct Placed
    {
        QLayoutItem* item;
        QSize size;
    };
    struct Row
    {
        QList<Placed> items;
        int content = 0; // the items' own widths
        int height = 0;
    };
    const auto fits = [&](const Row& row, int width) {
        // The candidate is counted in `n`. With 300 available, items of 100 and 120, padding 16
        // and gap 20 need 304 and wrap; when the padding gives way they need 240 and stay
        // together.
        const auto n = row.items.size() + 1;
        const int padding = m_paddingGivesWay ? 0 : int(2 * m_hPad * n);
        return row.content + width + padding + int(m_gap * (n - 1)) <= available;
    };
    QList<Row> rows;
    Row current;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // With 200 available and padding 16, an item that prefers 250 gets 168, or 180 if that is
        // its minimum.
        const int width = std::max(std::min(hint.width(), available - 2 * m_hPad),
                                   std::min(hint.width(), item->minimumSize().width()));
        // A wrapped text needs the height of its lines at the width it gets.
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height();
        // The first item of a row is taken whatever its width, otherwise an item that is too wide
        // would leave an empty row before it.
        if (!current.items.isEmpty() && !fits(current, width)) {
            rows.append(current);
            current = Row{};
        }
        current.items.append({item, QSize(width, height)});
        current.content += width;
        current.height = std::max(current.height, height + 2 * m_vPad);
    }
    if (!current.items.isEmpty())
        rows.append(current);

    int y = area.top();
    for (const Row& row : rows) {
        const int n = int(row.items.size());
        const int gaps = m_gap * (n - 1);
        // In the case of 300 available, content 220 and gap 20, the 60 left over four sides give
        // 15 each instead of 16.
        const double padding = m_paddingGivesWay
                                   ? std::clamp(double(available - row.content - gaps) / (2 * n), 0.0, double(m_hPad))
                                   : m_hPad;
        const double free = std::max(0.0, available - row.content - gaps - 2 * n * padding);
        double gapBefore = 0;
        double between = 0;
        // With 60 free and three items, SpaceAround puts 20 between them and 10 at each end, while
        // SpaceEvenly puts 15 in all four places.
        if (m_spread == Spread::SpaceAround) {
            between = free / n;
            gapBefore = between / 2;
        } else if (m_spread == Spread::SpaceEvenly) {
            between = free / (n + 1);
            gapBefore = between;
        } else if (m_spread == Spread::End) {
            gapBefore = free;
        }
        // The position is kept as a fraction and rounded down only when an item is placed, so
        // rounding errors do not add up along the row.
        double x = area.left() + gapBefore;
        for (const Placed& placed : row.items) {
            const int lower =
                m_rowAlignment & Qt::AlignVCenter ? (row.height - 2 * m_vPad - placed.size.height()) / 2 : 0;
            if (apply)
                placed.item->setGeometry(QRect(QPoint(int(x + padding), y + m_vPad + lower), placed.size));
            x += placed.size.width() + 2 * padding + between + m_gap;
        }
        y += row.height;
    }
    return y - rect.top() + contentsMargins().bottom();
}

} // namespace halix::ui
