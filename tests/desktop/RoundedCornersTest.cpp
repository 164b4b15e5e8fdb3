// Rounded dialogs and popups on an X display without a compositing manager: what shows at their
// corners is the window beneath, not black. Run under xvfb-run (see tests/CMakeLists.txt).
#include "components/ComboboxPopup.h"
#include "components/OrvoDialog.h"
#include "components/RoundedMask.h"
#include "support/Wait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace halix::ui {
namespace {

// Counts the paint events of the widget it filters.
class Paints : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

TEST(RoundedCorners, WithoutACompositorShowTheWindowBeneath)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    ASSERT_TRUE(RoundedMask::needed()) << "a compositing manager runs on this display";

    // A plain white window under the rounded ones.
    QWidget beneath;
    beneath.setWindowFlags(Qt::FramelessWindowHint);
    beneath.setStyleSheet(QStringLiteral("background: white;"));
    beneath.setGeometry(0, 0, 700, 500);
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));

    struct Window
    {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Window windows[] = {
        {"dialog",
         [&beneath] {
             return new OrvoDialog(new QLabel(QStringLiteral("Inside")), QStringLiteral("Title"), Icon::check, true,
                                   &beneath);
         }},
        {"confirmation",
         [&beneath] {
             return ConfirmationDialog::Text({}, nullptr, QStringLiteral("Message"), QStringLiteral("Title"),
                                             color(colors::primary), &beneath);
         }},
        {"combobox_popup",
         [&beneath] {
             auto* popup = new ComboboxPopup(false, &beneath);
             popup->setEntries(
                 {ComboboxValue::Simple(QStringLiteral("One")), ComboboxValue::Simple(QStringLiteral("Two"))});
             return popup;
         }},
    };
    for (const Window& window : windows) {
        std::unique_ptr<QWidget> shown(window.make());
        Paints paints;
        shown->installEventFilter(&paints);
        shown->setGeometry(150, 120, 360, 220);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get())) << window.name;
        // Painted, then handed to the X server on the same connection that the grab asks.
        ASSERT_TRUE(halix::test::waitFor([&] { return paints.count > 0; }, std::string(window.name) + " painted"));
        halix::test::processEvents();
        const QRect frame = shown->geometry();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // The outermost pixel of each corner, and one well inside the window.
        for (const QPoint corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()})
            EXPECT_EQ(screen.pixelColor(corner).name(), QStringLiteral("#ffffff"))
                << window.name << " at " << corner.x() << "," << corner.y();
        EXPECT_NE(screen.pixelColor(frame.center() + QPoint(0, 40)).name(), QStringLiteral("#000000")) << window.name;
    }
}

} // namespace
} // namespace halix::ui
