// The company logo in the sign-in card and in the menu header: drawn whole and centred in the
// room its view is given, whatever the image's size.
#include "ShellFixture.h"

#include "components/CompanyLogoView.h"
#include "controllers/LogoController.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace halix::test {
namespace {

const QColor kEdge(0x00, 0xF0, 0xF0);
const QColor kInside(0x90, 0x00, 0xF0);

// A PNG of `size`: violet, with a cyan band 6 wide down its left and right edges (colours the
// console does not use).
QByteArray logoPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kInside);
    QPainter painter(&image);
    painter.fillRect(0, 0, 6, size.height(), kEdge);
    painter.fillRect(size.width() - 6, 0, 6, size.height(), kEdge);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool near(QRgb pixel, const QColor& expected)
{
    return std::abs(qRed(pixel) - expected.red()) < 40 && std::abs(qGreen(pixel) - expected.green()) < 40 &&
           std::abs(qBlue(pixel) - expected.blue()) < 40;
}

// The columns of `image` (a grab of the room) that show the logo, and whether its first and last
// such columns are the red edges.
struct Seen
{
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool edgesShown = false;
};

Seen seenLogo(const QImage& image)
{
    Seen seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!near(pixel, kEdge) && !near(pixel, kInside))
                continue;
            seen.left = seen.left < 0 ? x : std::min(seen.left, x);
            seen.right = std::max(seen.right, x);
            seen.top = seen.top < 0 ? y : std::min(seen.top, y);
            seen.bottom = std::max(seen.bottom, y);
        }
    if (seen.left < 0)
        return seen;
    const int middle = (seen.top + seen.bottom) / 2;
    seen.edgesShown =
        near(image.pixel(seen.left + 1, middle), kEdge) && near(image.pixel(seen.right - 1, middle), kEdge);
    return seen;
}

struct LogoCase
{
    const char* name;
    QSize logo;
    bool signedIn;  // the menu header, else the sign-in card
    QRect expected; // where the logo stands in the room: the header, or the card's logo area
};

class CompanyLogoTest : public ShellTest, public testing::WithParamInterface<LogoCase>
{
};

TEST_P(CompanyLogoTest, TheLogoIsDrawnWholeAndCentredInItsRoom)
{
    const LogoCase& c = GetParam();
    start();
    QWidget* room = nullptr;
    if (c.signedIn) {
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
        room = find<QWidget>(QStringLiteral("menuHeader"));
    } else {
        room = find<QWidget>(QStringLiteral("loginCard"));
    }
    ASSERT_TRUE(room);
    container.get(logoControllerProvider).updateState(logoPng(c.logo));
    ui::CompanyLogoView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        view = room->findChild<ui::CompanyLogoView*>();
        return view && view->isVisible() && view->showsImage();
    }));
    processEvents();
    // What the window shows of the room, as the user sees it.
    const QRect inWindow(room->mapTo(app.get(), QPoint(0, 0)), room->size());
    const QImage shown = app->grab(inWindow).toImage().scaled(room->size());
    const Seen seen = seenLogo(shown);
    ASSERT_GE(seen.left, 0) << "no logo drawn";
    EXPECT_TRUE(seen.edgesShown) << "the logo is cut: it shows from " << seen.left << " to " << seen.right;
    EXPECT_GE(seen.left, c.expected.left());
    EXPECT_LE(seen.right, c.expected.right());
    EXPECT_GE(seen.top, c.expected.top());
    EXPECT_LE(seen.bottom, c.expected.bottom());
    EXPECT_LE(std::abs((seen.left - c.expected.left()) - (c.expected.right() - seen.right)), 1)
        << "centred across: " << seen.left << ".." << seen.right;
    for (const QRectF& picture : view->paintedPictures())
        EXPECT_TRUE(QRectF(view->rect()).contains(picture));
}

INSTANTIATE_TEST_SUITE_P(Rooms, CompanyLogoTest,
                         testing::Values(
                             // The header is 300 wide and 150 high: 16 of space left and right, 8 above and below.
                             LogoCase{"wide_logo_in_the_menu_header", {360, 120}, true, QRect(16, 8, 268, 134)},
                             LogoCase{"small_logo_in_the_menu_header", {120, 40}, true, QRect(16, 8, 268, 134)},
                             // The card is 500 wide with 25 of margin on each side; the logo area is 200 high from 16.
                             LogoCase{"logo_wider_than_the_sign_in_card", {468, 200}, false, QRect(25, 16, 450, 200)},
                             LogoCase{"tall_logo_in_the_sign_in_card", {200, 400}, false, QRect(25, 16, 450, 200)}),
                         [](const testing::TestParamInfo<LogoCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
