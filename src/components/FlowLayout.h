#pragma once

#include <QLayout>
#include <QList>

namespace halix::ui {

// Lays its items along rows, wrapping to a new row when the width is used up. Each item is
// padded on both sides and above and below; the free space of a row is spread around its
// items, and items of different heights align at the top of their row (or as set). An item
// wider than the layout shrinks to its width, down to the item's minimum size. An item whose
// height depends on its width (wrapped text) gets the height for the width it is given.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    // How the free space of a row is shared: around each item, evenly between and beside the
    // items, all of it after them (items from the start of the row) or all of it before them
    // (items at the end of the row).
    enum class Spread { SpaceAround, SpaceEvenly, Start, End };

    explicit FlowLayout(QWidget* parent = nullptr, Spread spread = Spread::SpaceAround, int horizontalPadding = 16,
                        int verticalPadding = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Where items lower than their row stand in it: Qt::AlignTop (the default) or
    // Qt::AlignVCenter.
    void setRowAlignment(Qt::Alignment alignment);
    // When set, the side padding of a row gives way, down to none, before an item that fits
    // beside the others by its own width goes to a new row.
    void setPaddingGivesWay(bool givesWay);
    // At least `gap` between neighbours of a row, beside their padding (none at the row's ends).
    void setGap(int gap);

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    Spread m_spread;
    int m_hPad;
    int m_vPad;
    Qt::Alignment m_rowAlignment = Qt::AlignTop;
    bool m_paddingGivesWay = false;
    int m_gap = 0;
};

} // namespace halix::ui
