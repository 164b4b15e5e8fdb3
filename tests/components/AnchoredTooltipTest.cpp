// Tooltips stand beside their control, not under the pointer: each control shows its tooltip
// centred above (or below) itself, a gap clear of it, on the other side where the screen has no
// room there, and moved sideways to stay on the screen.
#include "WidgetTestSupport.h"

#include "components/AnchoredTooltip.h"
#include "components/Buttons.h"
#include "components/DeviceStatusWidget.h"
#include "components/IconButton.h"
#include "components/TableCellDelegate.h"
#include "pages/utilities/CallLogPage.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

#include <functional>
#include <memory>

namespace halix::ui::test {
namespace {

// A control shown in `host`: where the help event goes, where the pointer rests in it, and the
// rectangle the tooltip belongs to, both in that widget's coordinates.
struct Shown
{
    QWidget* target;
    QPoint pointer;
    // Kept apart from `pointer` because the tooltip must be placed by this rectangle wherever the
    // pointer rests; the test maps it to the screen before comparing.
    QRect anchor;
    QString text;
};

struct Control
{
    // Shown in the test's name, where `caseName` turns its spaces into underscores, so two
    // controls must not share a name.
    const char* name;
    // The side expected where the screen has room for it; the top and bottom edge cases override
    // it.
    TooltipSide side;
    int gap;
    // Builds the control at the start of `host` (or at its end with `atEnd`).
    std::function<Shown(QWidget* host, bool atEnd)> make;
};

// Lays out one row with `cell` in column 0 and `actions` in column 1. The model and the table are
// children of `host`, so they go with it at the end of the test.
QTableView* tableOf(QWidget* host, const TableCell& cell, const QList<RowAction>& actions)
{
    auto* model = new QStandardItemModel(1, 2, host);
    model->setData(model->index(0, 0), QVariant::fromValue(cell), TableCellDelegate::kCellRole);
    if (!actions.isEmpty())
        model->setData(model->index(0, 1), QVariant::fromValue(actions), TableCellDelegate::kActionsRole);
    auto* table = new QTableView(host);
    table->setModel(model);
    table->setItemDelegate(new TableCellDelegate(table));
    // With no frame and no headers the viewport starts at the table's corner, and two columns of
    // 100 by one row of 56 fill the 200 by 56 host exactly, so a control in an outer column stands
    // at the host's edge.
    table->setFrameShape(QFrame::NoFrame);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 100);
    table->setColumnWidth(1, 100);
    table->setRowHeight(0, 56);
    table->setGeometry(0, 0, host->width(), 56);
    return table;
}

Shown cellControl(QWidget* host, bool atEnd, const TableCell& cell)
{
    QTableView* table = tableOf(host, cell, {});
    // Moving a section changes only where the column is drawn. The model index stays (0, 0), and
    // `visualRect` then gives x from 100 to 199 instead of 0 to 99.
    if (atEnd) // the status column at the window's right end
        table->horizontalHeader()->moveSection(0, 1);
    table->show();
    const QRect cellRect = table->visualRect(table->model()->index(0, 0));
    // The viewport is the target because `visualRect` gives viewport coordinates. The pointer is
    // taken from the cell's corner and the anchor from the icon, so the two are independent.
    return {table->viewport(), cellRect.bottomRight() - QPoint(3, 3), TableCellDelegate::iconRect(cellRect, cell),
            cell.tooltip};
}

Shown widgetControl(QWidget* host, bool atEnd, QWidget* control, QWidget* target, const QString& text)
{
    // At the end the control's right side meets the host's: one 40 wide in the 200 wide host goes
    // to x = 160.
    control->move(atEnd ? host->width() - control->width() : 0, 0);
    control->show();
    // The pointer rests near the far corner, not in the middle: in a target 40 wide it is at x =
    // 37 while the centre is near 20, so a tooltip centred on the pointer would miss the one-pixel
    // tolerance of the centring check.
    return {target, QPoint(target->width() - 3, target->height() - 3), target->rect(), text};
}

const QList<Control>& controls()
{
    // Filled while the tests are being registered, so the entries hold only functions; the widgets
    // are built when a test calls `make` with its own host.
    static const QList<Control> list = {
        {"menu footer button", TooltipSide::Above, 4,
         [](QWidget* host, bool atEnd) {
             auto* button = new IconButton(SVGIcon::floppy_disk, QStringLiteral("shared.save_and_apply"), host);
             // The whole `IconButton` is moved, but the event goes to its inner button, and the
             // tooltip is measured against that button's rectangle.
             return widgetControl(host, atEnd, button, button->button(),
                                  translate(QStringLiteral("shared.save_and_apply")));
         }},
        {"action button", TooltipSide::Above, 4,
         [](QWidget* host, bool atEnd) {
             auto* action = new ActionWidget(SVGIcon::copy, Qt::blue, QStringLiteral("shared.copy"), host);
             return widgetControl(host, atEnd, action, action, translate(QStringLiteral("shared.copy")));
         }},
        {"device status chip", TooltipSide::Above, 4,
         [](QWidget* host, bool atEnd) {
             return cellControl(host, atEnd, DeviceStatusWidget::statusCell(models::DeviceStatus::Ringing));
         }},
        {"call log status icon", TooltipSide::Below, 4,
         [](QWidget* host, bool atEnd) {
             return cellControl(host, atEnd, CallLogPage::statusCell(QStringLiteral("answered")));
         }},
        {"table row action", TooltipSide::Above, 4,
         [](QWidget* host, bool atEnd) {
             const RowAction action{SVGIcon::trash, Qt::red, QStringLiteral("shared.delete"), [] {}};
             QTableView* table = tableOf(host, TableCell{}, {action});
             // The reverse of `cellControl`: the actions' column already stands last, so it is
             // moved for the start and left alone for the end.
             if (!atEnd) // the actions' column first
                 table->horizontalHeader()->moveSection(1, 0);
             table->show();
             const QRect cellRect = table->visualRect(table->model()->index(0, 1));
             const QRect box = TableCellDelegate::actionRects(cellRect, 1).first();
             return Shown{table->viewport(), box.center(), box, translate(QStringLiteral("shared.delete"))};
         }},
    };
    return list;
}

// Where the control stands on the screen.
enum class Placement { Middle, TopEdge, BottomEdge, RightEdge };

struct Case
{
    Control control;
    Placement placement;
};

class AnchoredTooltips : public testing::TestWithParam<Case>
{
protected:
    void TearDown() override
    {
        // Qt's tooltip label belongs to the application and not to the host, so destroying the
        // host is not relied on to dismiss it before the next case searches for one.
        QToolTip::hideText();
        QApplication::processEvents();
    }
    // Built before the test body runs, so the `translate` calls inside `make` come after it.
    EnglishTable english;
};

TEST_P(AnchoredTooltips, StandBesideTheirControl)
{
    const Control& control = GetParam().control;
    const Placement placement = GetParam().placement;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Without a frame, `move` and `resize` describe the visible content itself; a title bar would
    // keep a control from touching the top of the screen.
    auto host = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    host->resize(200, 56);
    QPoint at = screen.center() - QPoint(100, 28);
    if (placement == Placement::TopEdge)
        at.setY(screen.top());
    else if (placement == Placement::BottomEdge)
        at.setY(screen.bottom() + 1 - host->height());
    else if (placement == Placement::RightEdge)
        at.setX(screen.right() + 1 - host->width());
    host->move(at);
    const Shown shown = control.make(host.get(), placement == Placement::RightEdge);
    ASSERT_NO_FATAL_FAILURE(showActive(host.get()));
    // Mapped only after the window is shown and active, when its place on the screen is settled.
    // Mapping moves the corner and leaves the size as it is.
    const QRect anchor(shown.target->mapToGlobal(shown.anchor.topLeft()), shown.anchor.size());

    // Sending the help event directly avoids waiting for the hover delay, and `sendEvent` returns
    // only after it was handled, so the label can be looked for at once.
    QHelpEvent help(QEvent::ToolTip, shown.pointer, shown.target->mapToGlobal(shown.pointer));
    QApplication::sendEvent(shown.target, &help);
    QLabel* tip = nullptr;
    // Qt's tooltip label is a private class, so it is found by its object name among the top-level
    // windows; the visibility check skips one that is already hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    ASSERT_TRUE(tip) << "a tooltip shows";
    EXPECT_EQ(tip->text(), shown.text);
    const QRect placed = tip->geometry();

    // At the top or bottom edge just one side has room, whatever the control prefers; in the
    // middle and at the right edge its own side holds.
    TooltipSide side = control.side;
    if (placement == Placement::TopEdge)
        side = TooltipSide::Below;
    else if (placement == Placement::BottomEdge)
        side = TooltipSide::Above;
    // The gap counts free rows: with an anchor top of 500 and a gap of 4 the tooltip ends on row
    // 495, leaving 496 to 499 clear. Below, an anchor bottom of 523 puts its top at 528.
    if (side == TooltipSide::Above)
        EXPECT_EQ(placed.bottom() + 1 + control.gap, anchor.top()) << "above the control, " << control.gap << " clear";
    else
        EXPECT_EQ(placed.top(), anchor.bottom() + 1 + control.gap) << "below the control, " << control.gap << " clear";
    EXPECT_GE(placed.left(), screen.left());
    EXPECT_LE(placed.right(), screen.right()) << "on the screen";
    // Chosen by measure, since a short tooltip may fit centred even at the right edge. With a last
    // column of 1919, a centre at 1890 and a width of 90, 1890 + 45 + 1 is past the screen, so the
    // tooltip must end at 1919. Where it fits, one pixel is allowed for halving odd widths.
    if (anchor.center().x() + placed.width() / 2 + 1 <= screen.right())
        EXPECT_LE(std::abs(placed.center().x() - anchor.center().x()), 1) << "centred on the control";
    else
        EXPECT_EQ(placed.right(), screen.right()) << "moved just inside the screen";
}

std::vector<Case> allCases()
{
    // Each of the five controls meets each of the four placements, which makes 20 cases.
    std::vector<Case> cases;
    for (const Control& control : controls())
        for (Placement placement : {Placement::Middle, Placement::TopEdge, Placement::BottomEdge, Placement::RightEdge})
            cases.push_back({control, placement});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    // Indexed by the value of `Placement`, so the order must follow the enum; a new placement
    // needs an entry here and in `allCases`.
    static const char* const placements[] = {"middle", "top_edge", "bottom_edge", "right_edge"};
    std::string name = info.param.control.name;
    // GoogleTest accepts only letters, digits and underscores in these names: "menu footer button"
    // at the top edge becomes `menu_footer_button_top_edge`.
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name + "_" + placements[int(info.param.placement)];
}

INSTANTIATE_TEST_SUITE_P(Controls, AnchoredTooltips, testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace halix::ui::test
