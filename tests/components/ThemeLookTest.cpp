// The theme's look as drawn: check boxes with their tick, dialogs with the raised shadow.

#include "WidgetTestSupport.h"

#include "components/OrvoDialog.h"
#include "support/ScopedTheme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyleOptionButton>

namespace halix::ui::test {
namespace {

bool near(const QColor& a, QRgb b, int tolerance)
{
    return std::abs(a.red() - qRed(b)) <= tolerance && std::abs(a.green() - qGreen(b)) <= tolerance &&
           std::abs(a.blue() - qBlue(b)) <= tolerance;
}

struct Inks
{
    int primary = 0;
    int light = 0;
    int midGrey = 0;
};

// The pixels of a check box's indicator, by colour.
Inks indicatorInks(QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    EXPECT_EQ(indicator.size(), QSize(18, 18));
    const QImage image = box.grab().toImage();
    Inks inks;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inks.primary += near(c, colors::primary, 8);
            inks.midGrey += near(c, colors::midGrey, 8);
            // The tick: the canvas colour, on blue in a ticked box.
            inks.light += near(c, colors::canvas, 24);
        }
    return inks;
}

TEST(ThemeCheckBox, ATickedBoxShowsALightTickOnThePrimarySquareAndAClearedOneABorderOnly)
{
    halix::test::ScopedTheme theme;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* ticked = new QCheckBox;
    ticked->setChecked(true);
    auto* cleared = new QCheckBox;
    layout->addWidget(ticked);
    layout->addWidget(cleared);
    showActive(&window);

    const Inks on = indicatorInks(*ticked);
    EXPECT_GT(on.primary, 18 * 18 / 2) << "a blue square";
    EXPECT_GE(on.light, 8) << "a light tick in the square";
    EXPECT_EQ(on.midGrey, 0);

    const Inks off = indicatorInks(*cleared);
    EXPECT_EQ(off.primary, 0);
    EXPECT_GE(off.midGrey, 4 * 12) << "a border 2 wide on each side";
}

// A pixel of `window` at `at`, as the window draws itself.
QColor pixelOf(QWidget& window, QPoint at)
{
    return window.grab().toImage().pixelColor(at);
}

TEST(DialogShadow, AKitDialogCastsTheRaisedShadowOnTheWindowBehindWhileShown)
{
    halix::test::ScopedTheme theme;
    QWidget window;
    window.resize(900, 700);
    showActive(&window);
    auto* dialog = ConfirmationDialog::Text({}, nullptr, QStringLiteral("Leave?"), QStringLiteral("Changes"),
                                            color(colors::primary), &window);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QRect under(window.mapFromGlobal(dialog->geometry().topLeft()), dialog->size());
    ASSERT_TRUE(window.rect().contains(under.adjusted(-40, -40, 40, 40)));

    // Just outside each edge the window is darker than far from the dialog; below, where the
    // shadow falls, more than above.
    const QColor far = pixelOf(window, under.bottomLeft() + QPoint(under.width() / 2, 40));
    const QColor below = pixelOf(window, under.bottomLeft() + QPoint(under.width() / 2, 3));
    const QColor above = pixelOf(window, under.topLeft() + QPoint(under.width() / 2, -3));
    const QColor left = pixelOf(window, under.topLeft() + QPoint(-3, under.height() / 2));
    EXPECT_LT(below.lightness(), far.lightness() - 20);
    EXPECT_LT(left.lightness(), far.lightness() - 5);
    EXPECT_LT(below.lightness(), above.lightness());
    // The window behind still takes no click where the dialog stands.
    EXPECT_EQ(window.childAt(under.center()), nullptr);

    // Where the dialog stands decides what casts its shadow: nothing when no edge of it lies
    // over the window (as large as it, even a few pixels off, or beside it); else a panel
    // under the part of it over the window.
    auto* caster = window.findChild<QWidget*>(QStringLiteral("dialogShadow"));
    ASSERT_TRUE(caster);
    const QSize whole = window.size();
    const struct
    {
        const char* name;
        QRect placed;
        QRect cast;
    } placements[] = {
        {"over the whole window", QRect(QPoint(-20, -20), whole + QSize(40, 40)), QRect()},
        {"as large, a frame's width off", QRect(QPoint(6, 24), whole), QRect()},
        {"beside the window", QRect(QPoint(whole.width() + 10, 0), QSize(300, 200)), QRect()},
        {"across the right edge", QRect(QPoint(whole.width() - 100, 50), QSize(300, 200)),
         QRect(whole.width() - 100, 50, 100, 200)},
        {"inside", under, under},
    };
    for (const auto& p : placements) {
        dialog->setFixedSize(p.placed.size());
        dialog->move(window.mapToGlobal(p.placed.topLeft()));
        QApplication::processEvents();
        EXPECT_EQ(caster->isVisible(), !p.cast.isNull()) << p.name;
        if (!p.cast.isNull()) {
            EXPECT_EQ(caster->geometry(), p.cast) << p.name;
        }
    }

    dialog->hide();
    QApplication::processEvents();
    EXPECT_EQ(pixelOf(window, under.bottomLeft() + QPoint(under.width() / 2, 3)), far);
    delete dialog;
}

} // namespace
} // namespace halix::ui::test
