/*
 * Checks single controls of the kit by what can be observed from outside: positions of children,
 * pixels of a grabbed picture, the clipboard, mask regions and toasts. Most expected positions are
 * worked out by hand from margins and sizes, so a change to those in a control needs the same
 * change here. Small helpers make this exact: boxes of fixed size, a widget that records its
 * painting, a counter of coloured pixels and a clock moved by hand. There is no shared fixture,
 * and tests that notify use a state container of their own. The interface language and the
 * clipboard belong to the process.
 */
#include "WidgetTestSupport.h"

#include "components/AppTheme.h"
#include "components/Buttons.h"
#include "components/MessageLabel.h"
#include "components/OrvoContainer.h"
#include "components/OrvoDialog.h"
#include "components/OrvoForm.h"
#include "components/OrvoInteractiveViewer.h"
#include "components/OrvoRadialGauge.h"
#include "components/OverlayMask.h"
#include "components/Toasts.h"
#include "i18n/Translation.h"
#include "support/ConsoleCapture.h"
#include "support/NotificationRecorder.h"

#include <QAnimationDriver>
#include <QClipboard>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

namespace halix::ui {
namespace {

// The fixed size keeps a layout from stretching or shrinking the box, so positions can be computed
// exactly. It has no parent until a container or layout adopts it.
QWidget* box(int w, int h)
{
    auto* widget = new QWidget;
    widget->setFixedSize(w, h);
    return widget;
}

// An opaque widget that keeps the region it was asked to paint.
class PaintRecorder : public QWidget
{
public:
    // Qt does not ask a widget to draw where an opaque one covers it. Without this attribute the
    // widget below would also be painted under the overlay, and the mask test would prove nothing.
    explicit PaintRecorder(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Adds up over several paint events, since one update may arrive in pieces. The region is
        // in this widget's own coordinates.
        painted += event->region();
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

// The steps run in order on one overlay, and each expected region is what the step before showed
// less what this one shows. Going from the full 160 by 160 to the top 40 rows exposes the 120 rows
// below; going on to the 40 by 40 corner exposes the 120 columns to its right.
TEST(OverlayMask, WhereTheOverlayStopsDrawingTheWidgetsBelowDrawAgain)
{
    QWidget window;
    window.resize(200, 200);
    auto* below = new PaintRecorder(&window);
    below->setGeometry(0, 0, 200, 200);
    auto* overlay = new PaintRecorder(&window);
    overlay->setGeometry(20, 20, 160, 160);
    ASSERT_NO_FATAL_FAILURE(test::showActive(&window));
    QApplication::processEvents();

    struct Step
    {
        QRegion shown;
        bool masked;
        QRegion exposed; // in the overlay's coordinates
    };
    const QRegion top(0, 0, 160, 40);
    const QRegion corner(0, 0, 40, 40);
    // Showing the whole rectangle and showing nothing both end without a mask. In those two steps
    // nothing is expected to be exposed.
    for (const Step& step :
         {Step{top, true, QRegion(0, 40, 160, 120)}, Step{corner, true, top - corner},
          Step{QRegion(overlay->rect()), false, {}}, Step{top, true, QRegion(0, 40, 160, 120)}, Step{{}, false, {}}}) {
        // Cleared before each step, so that only painting caused by this step counts.
        below->painted = {};
        OverlayMask::apply(*overlay, step.shown);
        // Painting is deferred to the event loop, so the recorder has seen nothing until events
        // run.
        QApplication::processEvents();
        EXPECT_EQ(!overlay->mask().isEmpty(), step.masked);
        if (step.masked) {
            EXPECT_EQ(overlay->mask(), step.shown);
        }
        // The widget below starts at the window's origin and the overlay at (20, 20), so the
        // region (0, 40) of 160 by 120 becomes (20, 60) of the same size.
        const QRegion exposed = step.exposed.translated(overlay->pos());
        // The widget may be asked to draw more than was exposed. Cutting the painted region first
        // checks only that no exposed pixel was left out.
        EXPECT_EQ(below->painted & exposed, exposed) << "the widget below draws where the overlay stopped";
    }
}

TEST(ClipboardButton, CopiesAndSaysSoEvenForAnEmptyText)
{
    for (const bool labelled : {true, false}) {
        for (const QString& text : {QStringLiteral("sip:100@example"), QString()}) {
            state::Container container;
            halix::test::NotificationRecorder recorder(container);
            // A known text beforehand tells copying an empty text, which must replace it, from
            // copying nothing.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            ClipboardButton button(container, labelled, text);
            button.button()->click();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
            // The whole list is compared, so a second notification for one click would fail as
            // well.
            EXPECT_EQ(recorder.keys(), QStringList{QStringLiteral("notifications.success.clipboard")});
        }
    }
}

TEST(Buttons, WithoutAnActionTheyDoNothing)
{
    ActionWidget action(SVGIcon::trash, Qt::red);
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(action.toolTip(), QString());
    // With false as second argument the text is shown as given and not looked up as a translation
    // key.
    LabeledActionButton raw(QStringLiteral("Verbatim text"), false, std::nullopt, Qt::blue);
    EXPECT_EQ(raw.text(), QStringLiteral("Verbatim text"));
    EXPECT_FALSE(raw.isEnabled());
}

// A tap button is enabled while something listens to `tapped`, and a receiver that goes ends
// its connection: the button then does nothing again.
TEST(Buttons, AListenerGivesThemTheirActionUntilItGoes)
{
    ActionWidget action(SVGIcon::trash, Qt::red);
    LabeledActionButton labelled(QStringLiteral("Verbatim text"), false, std::nullopt, Qt::blue);
    int taps = 0;
    {
        // The receiver lives only in this block. Its destruction ends both connections, as Qt does
        // for the context object of a connection.
        QObject receiver;
        QObject::connect(&action, &ActionWidget::tapped, &receiver, [&] { ++taps; });
        QObject::connect(&labelled, &LabeledActionButton::tapped, &receiver, [&] { ++taps; });
        EXPECT_TRUE(action.isEnabled());
        EXPECT_TRUE(labelled.isEnabled());
        action.click();
        labelled.click();
        EXPECT_EQ(taps, 2);
    }
    action.click();
    labelled.click();
    EXPECT_EQ(taps, 2) << "no tap reaches a receiver that is gone";

    // Here the button is its own receiver, so the connection lasts until it is cut by hand: the
    // other way to lose a listener.
    const auto connection = QObject::connect(&labelled, &LabeledActionButton::tapped, &labelled, [&] { ++taps; });
    EXPECT_TRUE(labelled.isEnabled());
    QObject::disconnect(connection);
    // Events run before the check, which lets the button notice the loss on a later turn of the
    // loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(labelled.isEnabled());
}

// The mostly opaque pixels of a picture of `button` (its ink, not its faint tint), and those
// of them near `colour`.
std::pair<int, int> inkOf(QWidget& button, const QColor& colour)
{
    const QImage image = button.grab().toImage();
    int near = 0;
    int ink = 0;
    // The sum of the differences of the three channels, from 0 to 765. With the limit of 60 below,
    // a colour off by 19 in every channel gives 57 and counts as near, one off by 20 gives 60 and
    // does not.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Alpha runs to 255, so pixels less than about two fifths opaque are left out: a faint
            // tint and the soft edges of shapes.
            if (c.alpha() < 100)
                continue;
            // Counted among the ink only, so the first number never exceeds the second.
            near += distance(c, colour) < 60 ? 1 : 0;
            ++ink;
        }
    return {near, ink};
}

// An enabled button shows its colour; a disabled one is drawn without it, greyed.
TEST(Buttons, ADisabledButtonIsDrawnGrey)
{
    const QColor green = color(colors::success);
    ActionWidget action(SVGIcon::add, green);
    LabeledActionButton labelled(QStringLiteral("Add"), false, Icon(SVGIcon::add), green);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(&action), static_cast<QAbstractButton*>(&labelled)}) {
        SCOPED_TRACE(button->metaObject()->className());
        // Nothing listens to these buttons, so they would be disabled; the state is set by hand to
        // compare both drawings.
        button->setEnabled(true);
        // The button is never shown, so it has to be given its natural size before it is grabbed.
        button->adjustSize();
        EXPECT_GT(inkOf(*button, green).first, 10) << "enabled, in its colour";
        button->setEnabled(false);
        const auto [near, ink] = inkOf(*button, green);
        EXPECT_EQ(near, 0) << "disabled, nothing in its colour";
        // Without this check an empty picture would pass, as it has no pixel in the colour either.
        EXPECT_GT(ink, 10) << "disabled, still drawn";
    }
}

// The children stand at 16, 72 and 138, and the height is 214: three heights of 40, 50 and 60 with
// 16 before, between and after them. The width stays that of the children, so there is no margin
// at the sides.
TEST(Container, LeavesSixteenAboveAndAfterEachChild)
{
    OrvoContainer container({box(450, 40), box(450, 50), box(450, 60)});
    container.adjustSize();
    const auto children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Stops here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0]->y(), 16);
    EXPECT_EQ(children[1]->y(), 16 + 40 + 16);
    EXPECT_EQ(children[2]->y(), 16 + 40 + 16 + 50 + 16);
    EXPECT_EQ(container.height(), 16 + 40 + 16 + 50 + 16 + 60 + 16);
    EXPECT_EQ(container.width(), 450);
}

// Each field takes 232: its 200 and 16 on both sides. The fields then start at 150 and 650, and 8
// down from the top.
TEST(Form, SpacesTwoFieldsOfARowEquallyAroundEach)
{
    QWidget* a = box(200, 30);
    QWidget* b = box(200, 30);
    OrvoForm form({a, b}, OrvoForm::Spread::SpaceAround);
    form.resize(1000, form.heightForWidth(1000));
    // Lays the children out at once; in a form that is not shown this would otherwise wait.
    form.layout()->activate();
    // 1000 - 2 * (200 + 32) = 536 free, 268 around each field: 134 on each side.
    EXPECT_EQ(a->x(), 134 + 16);
    EXPECT_EQ(b->x(), 134 + 232 + 268 + 16);
    EXPECT_EQ(a->y(), 8);
}

// Two boxes of 300 fit into 700, but three need 900 even without margins. The first row is 58
// high, its tallest child with 4 above and below, and the second 38. That gives 96 in all, with
// the third box at 62.
TEST(Form, WrapsToANewRowWhenTheWidthIsUsedUp)
{
    QWidget* a = box(300, 30);
    QWidget* b = box(300, 50);
    QWidget* c = box(300, 30);
    OrvoForm form({a, b, c}, OrvoForm::Spread::SpaceEvenly, 4);
    const int height = form.heightForWidth(700);
    form.resize(700, height);
    form.layout()->activate();
    EXPECT_EQ(a->y(), b->y());
    EXPECT_EQ(c->y(), 4 + 50 + 4 + 4) << "the second row starts below the tallest child of the first";
    EXPECT_EQ(height, (50 + 8) + (30 + 8));
}

// Neighbours of a row stand at least the gap apart, and an item that would stand closer goes to
// the next row.
TEST(Form, NeighboursStandAtLeastTheGapApart)
{
    struct Case
    {
        int width;
        bool oneRow;
    };
    // Two boxes and the gap need 100 + 8 + 100 = 208, so 208 still fits and 207 does not. At 220
    // an even split of the 20 left over into three would give less than 7, so there the gap has to
    // be enforced.
    for (const Case& c : {Case{220, true}, Case{208, true}, Case{207, false}}) {
        QWidget host;
        auto* flow = new FlowLayout(&host, FlowLayout::Spread::SpaceEvenly, 0, 0);
        flow->setGap(8);
        QWidget* a = box(100, 20);
        QWidget* b = box(100, 20);
        flow->addWidget(a);
        flow->addWidget(b);
        // The layout is placed directly, so nothing needs to be shown. The host is there to be the
        // parent of the boxes.
        flow->setGeometry(QRect(0, 0, c.width, 100));
        EXPECT_EQ(a->y() == b->y(), c.oneRow) << c.width;
        if (c.oneRow) {
            EXPECT_GE(b->x() - (a->x() + a->width()), 8) << c.width;
        }
    }
}

// Items spread to the end stand against the row's right edge, the gap apart; a row below
// holds what does not fit, at its end too.
TEST(Form, EndSpreadPutsEachRowAtItsEnd)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, FlowLayout::Spread::End, 0, 0);
    flow->setGap(8);
    QWidget* a = box(100, 20);
    QWidget* b = box(100, 20);
    QWidget* c = box(100, 20);
    for (QWidget* item : {a, b, c})
        flow->addWidget(item);
    // Two boxes with their gap take 208 of the 250, so the row starts at 42 and the second box at
    // 150. A third would need 316 and goes below, alone against the right edge. It stands at 20,
    // right under the first row: the gap is not added between rows.
    flow->setGeometry(QRect(0, 0, 250, 100));
    EXPECT_EQ(a->geometry(), QRect(42, 0, 100, 20));
    EXPECT_EQ(b->geometry(), QRect(150, 0, 100, 20));
    EXPECT_EQ(c->geometry(), QRect(150, 20, 100, 20));
}

TEST(ConfirmationDialog, TitleBarIsPrimaryBlueUnlessAColourIsGiven)
{
    std::unique_ptr<ConfirmationDialog> plain(
        ConfirmationDialog::Text({}, nullptr, QStringLiteral("<b>message</b>"), QStringLiteral("Title")));
    EXPECT_EQ(plain->barColor(), QColor::fromRgba(kColorPrimary));
    std::unique_ptr<ConfirmationDialog> red(
        ConfirmationDialog::Text({}, nullptr, QStringLiteral("m"), QStringLiteral("t"), QColor::fromRgba(kColorError)));
    EXPECT_EQ(red->barColor(), QColor::fromRgba(kColorError));
    bool plainText = false;
    // One label with exactly this text in plain format is enough. With rich text the tags would
    // vanish on screen, and a name containing markup would be changed.
    for (QLabel* label : plain->findChildren<QLabel*>())
        plainText |= label->text() == QStringLiteral("<b>message</b>") && label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(plainText) << "a message is never read as rich text";
}

TEST(InteractiveViewer, ScaleOutsideTheLimitsBecomesAPureScaleAtTheOrigin)
{
    struct Case
    {
        QTransform set;
        QTransform expected;
    };
    // The cases put the limits at 0.5 and 1.5. Scale 2 becomes 1.5 and loses its offset, and 0.4
    // becomes 0.5. With 0.3 across and 1.7 down the larger one decides, giving 1.5 on both axes.
    // Scale 1 is within the limits and keeps its offset.
    const Case cases[] = {
        {QTransform(2, 0, 0, 2, -30, -40), QTransform::fromScale(1.5, 1.5)},
        {QTransform::fromScale(0.4, 0.4), QTransform::fromScale(0.5, 0.5)},
        {QTransform(0.3, 0, 0, 1.7, 0, 0), QTransform::fromScale(1.5, 1.5)},
        {QTransform(1, 0, 0, 1, -100, -50), QTransform(1, 0, 0, 1, -100, -50)},
    };
    for (const Case& c : cases) {
        // The content is larger than the 800 by 600 view, so moving it by -100 and -50 still
        // leaves the view covered.
        OrvoInteractiveViewer viewer(box(2000, 2000), std::make_unique<TransformationController>());
        viewer.resize(800, 600);
        viewer.controller().setValue(c.set);
        EXPECT_EQ(viewer.controller().value(), c.expected) << c.set.m11() << " " << c.set.dx();
    }
}

TEST(RadialGauge, CutsTheArcAtTheLimits)
{
    const QColor green = QColor::fromRgba(kColorSuccess);
    const QColor amber = QColor::fromRgba(kColorAmber);
    const QColor red = QColor::fromRgba(kColorError);
    OrvoRadialGauge gauge(QStringLiteral("call_log.jitter"), {green, amber, red}, {15, 35}, 50, 20);
    const auto ranges = gauge.ranges();
    ASSERT_EQ(ranges.size(), 3);
    // Each range starts where the one before ends, and the last one ends at the maximum.
    const std::tuple<double, double, QColor> expected[] = {{0, 15, green}, {15, 35, amber}, {35, 50, red}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges[i].from, std::get<0>(expected[i]));
        EXPECT_EQ(ranges[i].to, std::get<1>(expected[i]));
        EXPECT_EQ(ranges[i].color, std::get<2>(expected[i]));
    }
    // The needle stands at 20, between 15 and 35, so in the second range.
    EXPECT_EQ(gauge.rangeIndexOf(gauge.needleValue()), 1);
    EXPECT_EQ(gauge.valueText(), QStringLiteral("20"));
    EXPECT_EQ(gauge.maximumText(), QStringLiteral("50"));

    // The value is rounded, 12.6 to 13, while the maximum is cut, 50.9 to 50; rounding would give
    // 51.
    OrvoRadialGauge rounded(QStringLiteral("x"), {green}, {}, 50.9, 12.6);
    EXPECT_EQ(rounded.valueText(), QStringLiteral("13"));
    EXPECT_EQ(rounded.maximumText(), QStringLiteral("50"));
}

// The needle pointing straight up (the middle of the scale): a triangle 24 wide and 24 high
// whose base stands on the arc 8 below its outer surface (row 8) and whose tip is at row 32.
TEST(RadialGauge, TheNeedleStandsOnTheArcPointingToTheCentre)
{
    halix::test::EnglishTable english;
    OrvoRadialGauge gauge(QStringLiteral("call_log.jitter"), {QColor::fromRgba(kColorSuccess)}, {}, 100, 50);
    const QImage image = gauge.grab().toImage();
    // The points below are fixed pixels, so they mean something only in a picture of this size,
    // where the middle is column 64.
    ASSERT_EQ(image.size(), QSize(128, 128));
    const QRgb needle = color(colors::darkSlate).rgb();
    struct Pixel
    {
        QPoint at;
        bool onNeedle;
    };
    // Row 12 is 4 below the base, where the triangle is still 20 wide, from 54 to 74: 57 and 71
    // are on it, 50 and 78 beside it. At row 22 it is 10 wide. Row 3 lies above the base, on the
    // arc itself.
    for (const Pixel& p : {Pixel{{64, 12}, true}, Pixel{{57, 12}, true}, Pixel{{71, 12}, true}, Pixel{{64, 22}, true},
                           Pixel{{50, 12}, false}, Pixel{{78, 12}, false}, Pixel{{64, 3}, false}}) {
        EXPECT_EQ(image.pixel(p.at) == needle, p.onNeedle) << p.at.x() << "," << p.at.y();
    }
}

// Every painted line of a gauge, laid out in its room with the font that draws it, stands inside
// the arc's inner edge, in each language and for the longest figures: the German "Verzögerung" of
// the call log's delay gauge included.
TEST(RadialGauge, EveryCaptionStandsInsideTheArc)
{
    const double inner = 64.0 - 15.0; // the arc's radius less its thickness
    int checked = 0;
    for (const char* language : {"fr", "en", "de", "es", "nl", "it"}) {
        halix::test::LanguageTable table(language);
        for (const char* key : {"call_log.delay", "call_log.jitter"}) {
            // A value of 499 out of 500 makes both figures three digits long.
            OrvoRadialGauge gauge(QString::fromLatin1(key), {Qt::green, Qt::yellow, Qt::red}, {150, 400}, 500, 499);
            const QPointF centre(gauge.width() / 2.0, gauge.height() / 2.0);
            for (const PaintedCaptions::Caption& caption : gauge.paintedCaptions()) {
                QTextOption option = caption.option;
                QTextLayout layout(caption.text, caption.font);
                layout.setTextOption(option);
                layout.beginLayout();
                double y = caption.room.top();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    // A line that must not wrap gets a width it cannot reach, so it stays whole
                    // and its natural width can be compared with the room.
                    line.setLineWidth(option.wrapMode() == QTextOption::NoWrap ? 1e6 : caption.room.width());
                    const double w = line.naturalTextWidth();
                    const Qt::Alignment align = option.alignment();
                    double x = caption.room.left();
                    if (align & Qt::AlignHCenter)
                        x = caption.room.center().x() - w / 2;
                    else if (align & Qt::AlignRight)
                        x = caption.room.right() - w;
                    double top = y;
                    if (align & Qt::AlignVCenter)
                        top = caption.room.center().y() - line.height() / 2;
                    const QRectF ink(x, top, w, line.height());
                    EXPECT_LE(w, caption.room.width() + 0.5) << language << " " << caption.text.toStdString();
                    // A circle is convex: when the four corners of a rectangle lie inside it, the
                    // whole rectangle does.
                    for (const QPointF& corner : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()})
                        EXPECT_LE(QLineF(centre, corner).length(), inner)
                            << language << " " << caption.text.toStdString() << " corner " << corner.x() << ","
                            << corner.y();
                    y += line.height();
                    ++checked;
                }
                layout.endLayout();
                // After the last line y is the bottom of the text, so this checks the height of
                // all lines together.
                EXPECT_LE(y, caption.room.bottom() + 1) << language << " " << caption.text.toStdString();
            }
        }
    }
    // Six languages, two gauges and at least four lines each make 48. Without this count an empty
    // list of captions would pass, as the loops would check nothing.
    EXPECT_GE(checked, 6 * 2 * 4);
}

// The clock of every animation while it lives: time moves only when the test moves it.
class ManualAnimationClock : public QAnimationDriver
{
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }
    qint64 elapsed() const override { return m_elapsed; }
    void advanceBy(qint64 ms)
    {
        // The time is raised first, because advance() makes the running animations read elapsed().
        m_elapsed += ms;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

TEST(RadialGauge, NeedleMovesToANewValueOverOneSecond)
{
    // Created before the gauge, so it is in place for the gauge's whole life and is removed after
    // it.
    ManualAnimationClock clock;
    OrvoRadialGauge gauge(QStringLiteral("x"), {Qt::green}, {}, 100, 10);
    EXPECT_EQ(gauge.needleValue(), 10) << "first shown at its value";
    gauge.setValue(90);
    halix::test::processEvents(); // the animation starts on the next turn
    // The three moves add up to exactly 1000 ms. After 300 and 900 the needle must be under way,
    // and at 1000 it must stand on 90 itself.
    clock.advanceBy(300);
    EXPECT_GT(gauge.needleValue(), 10);
    EXPECT_LT(gauge.needleValue(), 90);
    const double atThreeTenths = gauge.needleValue();
    clock.advanceBy(600);
    EXPECT_GT(gauge.needleValue(), atThreeTenths);
    EXPECT_LT(gauge.needleValue(), 90) << "still moving before the second is over";
    clock.advanceBy(100);
    EXPECT_EQ(gauge.needleValue(), 90);
    EXPECT_EQ(gauge.value(), 90);
}

// A shown window whose container's notifications show as its toasts, each for `displayMs`.
struct ToastWindow
{
    ToastWindow(int width, int displayMs) : presenter(std::make_shared<ToastPresenter>(&window, displayMs))
    {
        window.resize(width, 800);
        window.show();
        // The lambda holds a copy of the shared pointer, so the container and the test work with
        // the same presenter. It is set here, before a test sends its first notification.
        container.override(notificationPresenterProvider, [presenter = presenter](state::Container&) {
            return std::make_unique<NotificationPresenterHolder>(presenter);
        });
    }

    // The order of the members matters: the presenter is given the address of the window, so the
    // window is built first and destroyed last.
    QWidget window;
    state::Container container;
    std::shared_ptr<ToastPresenter> presenter;
};

TEST(Toasts, ShowOneAfterAnother)
{
    ToastWindow shown(1500, 200);
    state::Container& container = shown.container;
    const std::shared_ptr<ToastPresenter>& presenter = shown.presenter;
    NotificationUtils::displaySuccess(container, QStringLiteral("notifications.success.save"));
    // Sent while the first toast is still showing, so it has to wait: one is current and one is
    // counted as waiting.
    NotificationUtils::displayError(container);
    ASSERT_NE(presenter->current(), nullptr);
    EXPECT_EQ(presenter->current()->color(), QColor::fromRgba(kColorSuccess));
    EXPECT_EQ(presenter->waiting(), 1);
    EXPECT_EQ(presenter->current()->width(), 500);
    EXPECT_EQ(presenter->current()->x(), 500) << "side margins of (1500 - 500) / 2";
    // The toast's lower edge stands 32 above the bottom of the window, whatever its own height is.
    EXPECT_EQ(presenter->current()->y() + presenter->current()->height(), 800 - 32);

    ASSERT_TRUE(halix::test::waitUntil(
        [&] { return presenter->current() && presenter->current()->color() == QColor::fromRgba(kColorError); }));
    EXPECT_EQ(presenter->waiting(), 0);
    ASSERT_TRUE(halix::test::waitUntil([&] { return presenter->current() == nullptr; }));
}

// A language change while one toast shows and another waits: both speak the new language, the
// records they name kept.
TEST(Toasts, ShownAndWaitingOnesSpeakTheLanguageOfTheMoment)
{
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    followInterfaceLanguage();
    ToastWindow shown(1280, 300);
    state::Container& container = shown.container;
    const std::shared_ptr<ToastPresenter>& presenter = shown.presenter;
    const QString fileKey = QStringLiteral("notifications.error.file_unreadable");
    const QStringList file{QStringLiteral("annonce.mp3")};
    NotificationUtils::displayCreateSuccess(container);
    NotificationUtils::displayError(container, fileKey, file);
    // Kept as plain text, so it stays English after the change. It is compared below to prove that
    // the two languages really differ for this key.
    const QString englishCreated = Message::translated(QStringLiteral("notifications.success.create"), {}).text();

    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // Checks what the label holds, the key with its parameters, as well as the text the toast
    // reports. Without a toast it is false, so it can be polled between two toasts.
    const auto shows = [&](const Message& expected) {
        Toast* toast = presenter->current();
        auto* label = toast ? toast->findChild<MessageLabel*>() : nullptr;
        return label && label->message() == expected && toast->text() == expected.text();
    };
    const Message created = Message::translated(QStringLiteral("notifications.success.create"), {});
    EXPECT_NE(created.text(), englishCreated);
    EXPECT_TRUE(shows(created)) << presenter->current()->text().toStdString();
    const Message unreadable = Message::translated(fileKey, file);
    EXPECT_TRUE(unreadable.text().contains(file.first()));
    // This one was queued while English was set and is first shown after the change, so its text
    // must not have been fixed when it was queued.
    EXPECT_TRUE(halix::test::waitUntil([&] { return shows(unreadable); }))
        << (presenter->current() ? presenter->current()->text().toStdString() : "no toast");
    // Puts English back, since the language outlives this test.
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
}

} // namespace
} // namespace halix::ui
