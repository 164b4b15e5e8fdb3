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
        width += hint.width() + 2 * m_hPad;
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
        int used = 0;
        int height = 0;
    };
    QList<Row> rows;
    Row current;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int width = std::max(std::min(hint.width(), available - 2 * m_hPad),
                                   std::min(hint.width(), item->minimumSize().width()));
        const int height =
            width != hint.width() && item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height();
        const int outer = width + 2 * m_hPad;
        if (!current.items.isEmpty() && current.used + outer > available) {
            rows.append(current);
            current = Row{};
        }
        current.items.append({item, QSize(width, height)});
        current.used += outer;
        current.height = std::max(current.height, height + 2 * m_vPad);
    }
    if (!current.items.isEmpty())
        rows.append(current);

    int y = area.top();
    for (const Row& row : rows) {
        const int n = int(row.items.size());
        const int free = std::max(0, available - row.used);
        double gapBefore = 0;
        double between = 0;
        if (m_spread == Spread::SpaceAround) {
            between = double(free) / n;
            gapBefore = between / 2;
        } else if (m_spread == Spread::SpaceEvenly) {
            between = double(free) / (n + 1);
            gapBefore = between;
        }
        double x = area.left() + gapBefore;
        for (const Placed& placed : row.items) {
            if (apply)
                placed.item->setGeometry(QRect(QPoint(int(x) + m_hPad, y + m_vPad), placed.size));
            x += placed.size.width() + 2 * m_hPad + between;
        }
        y += row.height;
    }
    return y - rect.top() + contentsMargins().bottom();
}

} // namespace halix::ui
