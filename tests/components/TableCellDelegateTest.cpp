// How the table delegate lays out what a cell holds: a status icon alone in the middle of its
// column, a picture (a flag, a photo) in its own proportions.
#include "components/TableCellDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// The bounds of the pixels of `cell` painted in a 200 x 56 cell that are close to `ink`.
QRect paintedBounds(const ui::TableCell& cell, QColor ink)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QVariant::fromValue(cell), ui::TableCellDelegate::kCellRole);
    ui::TableCellDelegate delegate;
    QImage image(200, 56, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) <
                60)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

TEST(TableCellDelegatePaint, AStatusIconAloneStandsInTheMiddleOfItsCell)
{
    const QColor red(220, 0, 0);
    ui::TableCell status;
    status.icon = SVGIcon::circle;
    status.color = red;
    const QRect alone = paintedBounds(status, red);
    ASSERT_FALSE(alone.isEmpty());
    EXPECT_NEAR(alone.center().x(), 100, 2);
    EXPECT_NEAR(alone.center().y(), 28, 2);

    status.text = QStringLiteral("Company");
    const QRect beforeText = paintedBounds(status, red);
    ASSERT_FALSE(beforeText.isEmpty());
    EXPECT_LT(beforeText.right(), 50) << "an icon before a text stays at the left";
}

TEST(TableCellDelegatePaint, APictureKeepsItsProportions)
{
    const QColor blue(0, 0, 220);
    struct Case
    {
        QSize picture;
        QSize shown; // in a 40-pixel box
    };
    for (const Case& c : {Case{{160, 120}, {40, 30}}, Case{{60, 120}, {20, 40}}, Case{{80, 80}, {40, 40}}}) {
        QPixmap picture(c.picture);
        picture.fill(blue);
        ui::TableCell cell;
        cell.picture = picture;
        const QRect shown = paintedBounds(cell, blue);
        EXPECT_NEAR(shown.width(), c.shown.width(), 1) << c.picture.width() << "x" << c.picture.height();
        EXPECT_NEAR(shown.height(), c.shown.height(), 1) << c.picture.width() << "x" << c.picture.height();
        EXPECT_NEAR(shown.center().y(), 28, 1);
    }
}

} // namespace
} // namespace halix::test
