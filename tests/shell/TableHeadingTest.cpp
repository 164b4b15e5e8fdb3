// The headings of the users page in the console signed in to the sample site: the sort mark of
// the sorted column and the labels cut with "…", found where their pixels are drawn.
#include "ShellFixture.h"
#include "TestPages.h"

#include "components/Kit.h"
#include "pages/abstract/TableModels.h"

#include <QHeaderView>
#include <QImage>

namespace halix::test {
namespace {

class TableHeadingTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        signInAsSite();
        ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
        ASSERT_TRUE(header());
    }

    ui::PageHeaderView* header() const
    {
        auto* view = findView<ui::ListPageView>(app.get());
        return view ? dynamic_cast<ui::PageHeaderView*>(view->table()->horizontalHeader()) : nullptr;
    }
    QString label(int section) const { return header()->model()->headerData(section, Qt::Horizontal).toString(); }
    QString shown(int section) const
    {
        return ui::PageHeaderView::shownLabel(label(section), header()->sectionSize(section),
                                              header()->sortIndicatorSection() == section);
    }
    // The heading's pixels in the text colour, right of where the label as drawn ends.
    QRect inkAfterLabel(int section) const
    {
        const QImage image = header()->viewport()->grab().toImage();
        const int left = header()->sectionViewportPosition(section);
        const int from = left + 16 + QFontMetrics(ui::PageHeaderView::labelFont()).horizontalAdvance(shown(section));
        const QRgb ink = ui::color(ui::colors::lightGrey).rgb();
        QRect found;
        for (int x = from + 2; x < left + header()->sectionSize(section) && x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) >= qGray(ink) - 40)
                    found |= QRect(x, y, 1, 1);
        return found;
    }
    // The width of the mark's ink on a row, from its leftmost to its rightmost pixel.
    int inkWidthOnRow(const QRect& mark, int y) const
    {
        const QImage image = header()->viewport()->grab().toImage();
        int first = -1;
        int last = -1;
        for (int x = mark.left(); x <= mark.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= qGray(ui::color(ui::colors::lightGrey).rgb()) - 40) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }
    void tap(int section)
    {
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {},
                          QPoint(header()->sectionViewportPosition(section) + 5, header()->height() / 2));
        processEvents();
    }
};

// The number column sorts by default; its mark points up, then down once it is tapped again,
// and no other heading has one.
TEST_F(TableHeadingTest, TheSortedHeadingShowsItsMarkInItsDirection)
{
    ASSERT_EQ(header()->sortIndicatorSection(), 0);
    for (const bool ascending : {true, false}) {
        const QRect mark = inkAfterLabel(0);
        ASSERT_TRUE(mark.isValid()) << "ascending " << ascending;
        EXPECT_LE(mark.width(), 16);
        const int top = inkWidthOnRow(mark, mark.top() + 2);
        const int bottom = inkWidthOnRow(mark, mark.bottom() - 2);
        if (ascending)
            EXPECT_GT(top, bottom) << "the arrow head is at the top";
        else
            EXPECT_LT(top, bottom) << "the arrow head is at the bottom";
        EXPECT_FALSE(inkAfterLabel(1).isValid()) << "no mark on the name heading";
        tap(0);
    }
    tap(1);
    EXPECT_EQ(header()->sortIndicatorSection(), 1);
    EXPECT_TRUE(inkAfterLabel(1).isValid());
    EXPECT_FALSE(inkAfterLabel(0).isValid());
}

// "Numéro SDA entrant" is wider than its 175 pixels: it ends with "…" and stops clear of the
// next heading; a label that fits is drawn whole.
TEST_F(TableHeadingTest, AHeadingTooLongForItsColumnEndsWithAnEllipsis)
{
    const int incoming = 5;
    ASSERT_EQ(label(incoming), getTranslation(QStringLiteral("users.sda_in")));
    ASSERT_LE(header()->sectionViewportPosition(incoming) + header()->sectionSize(incoming),
              header()->viewport()->width());
    EXPECT_TRUE(shown(incoming).endsWith(QChar(0x2026))) << shown(incoming).toStdString();
    EXPECT_TRUE(getTranslation(QStringLiteral("users.sda_in")).startsWith(shown(incoming).chopped(1)));
    EXPECT_FALSE(inkAfterLabel(incoming).isValid()) << "nothing drawn past the ellipsis";
    EXPECT_EQ(shown(1), label(1));
}

} // namespace
} // namespace halix::test
