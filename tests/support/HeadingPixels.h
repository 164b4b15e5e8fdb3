#pragma once

// Pixel probes of a table's heading as its window draws it: the icons a section holds, and the
// table's top corners.

#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <cstdlib>

namespace halix::test {

// Whether two colours differ clearly (an icon on its ground, not an anti-aliased edge).
inline bool clearlyDifferent(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 150;
}

// The colour of a heading section, next to its top-left corner.
inline QRgb headingColour(QHeaderView* header, int section)
{
    const QImage image = header->grab().toImage();
    return image.pixel(header->sectionViewportPosition(section) + 3, 3);
}

// How many pixels of a heading section differ clearly from the heading's colour.
inline int pixelsStandingOut(QHeaderView* header, int section)
{
    const QImage image = header->grab().toImage();
    const QRgb ground = image.pixel(header->sectionViewportPosition(section) + 3, 3);
    const int left = header->sectionViewportPosition(section);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < left + header->sectionSize(section) && x < image.width(); ++x)
            count += clearlyDifferent(image.pixel(x, y), ground);
    return count;
}

// The pixel of the table's top-left (or top-right) corner, one pixel in from both edges, as its
// parent shows it: outside a rounded border, it is the parent's, not the heading's.
inline QRgb topCorner(QTableView* table, bool right)
{
    QWidget* parent = table->parentWidget();
    const QImage image = parent->grab().toImage();
    const QRect r = table->geometry();
    return image.pixel(right ? r.right() - 1 : r.left() + 1, r.top() + 1);
}

} // namespace halix::test
