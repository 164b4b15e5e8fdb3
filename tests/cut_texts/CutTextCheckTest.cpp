// The cut-text check's measuring on small widgets cut on purpose: each way of cutting a text
// is found, and the same text with room is not.
#include "CutTextCheck.h"

#include "components/AppTheme.h"
#include "components/Kit.h"
#include "components/OrvoTextField.h"
#include "components/PaintedCaptions.h"
#include "components/TableCellDelegate.h"
#include "constants/Theme.h"
#include "i18n/Translation.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace halix::test {
namespace {

// Builds small widget trees that are too tight in one known way and checks what cutTextsBelow,
// staleTextsBelow, staleCandidates and unboundedTexts report. Most tests pair a roomy arrangement,
// expected to give no Cut, with a tight one, whose Cut is compared by kind, path, needed and given
// size or its describe() sentence. Windows are shown before they are measured, and where layouts,
// scroll areas or language events matter, events are processed first. The interface language and
// the default locale are shared by the whole process, so the tests that switch them also set them
// back.
const QString kText = QStringLiteral("A caption of some length");

// Serves the failure messages: one line per cut, and an empty string for an empty list. The "en"
// is only the tag printed in brackets, whatever language the widgets show.
QString described(const QList<Cut>& cuts)
{
    QStringList lines;
    for (const Cut& cut : cuts)
        lines.append(cut.describe(QStringLiteral("en")));
    return lines.join(QLatin1Char('\n'));
}

// A label at its own full size inside a parent of `parentWidth`.
struct ClippedLabel
{
    QWidget window;
    // Owned by the clipping parent, and through it by `window`; it must not be deleted here or
    // used after the struct is gone.
    QLabel* label;

    explicit ClippedLabel(int parentWidth)
    {
        // Wide enough that the window itself does not clip: with a parent of 60 px, the parent is
        // the only thing that narrows the label.
        window.resize(400, 100);
        auto* parent = new QWidget(&window);
        // The object names form the path in the report, here clipper/caption followed by the class
        // name.
        parent->setObjectName(QStringLiteral("clipper"));
        parent->setGeometry(0, 0, parentWidth, 40);
        label = new QLabel(kText, parent);
        label->setObjectName(QStringLiteral("caption"));
        // Gives the label its full size hint. The parent has no layout, so nothing shrinks the
        // label afterwards and its own rectangle keeps holding the whole text.
        label->adjustSize();
        window.show();
    }
};

TEST(CutTextCheck, ATextClippedByAnAncestorIsCut)
{
    ClippedLabel roomy(400);
    EXPECT_TRUE(cutTextsBelow(&roomy.window).isEmpty()) << described(cutTextsBelow(&roomy.window)).toStdString();
    // The label's own rectangle holds its text; its parent shows 60 px of it.
    ClippedLabel clipped(60);
    const QList<Cut> cuts = cutTextsBelow(&clipped.window);
    // An assertion rather than an expectation: it leaves the test before cuts[0] is read from an
    // empty list.
    ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
    // The label starts at x = 0 of its parent, so the part in sight is exactly the parent's 60 px.
    EXPECT_EQ(cuts[0].given, 60);
    EXPECT_GT(cuts[0].needed, 60);
    // Pins the whole sentence. The needed width depends on the font of the machine, so it is taken
    // from the cut itself; the other parts are fixed.
    EXPECT_EQ(cuts[0].describe(QStringLiteral("fr")),
              QStringLiteral("QLabel clipper/caption/QLabel [fr] \"%1\": needs %2 px, has 60 px")
                  .arg(kText)
                  .arg(cuts[0].needed));
}

TEST(CutTextCheck, InAScrollAreaATextIsWholeWhereTheAreaScrollsToIt)
{
    for (const bool scrolls : {true, false}) {
        SCOPED_TRACE(scrolls ? "scrolls" : "never scrolls sideways");
        QScrollArea area;
        area.resize(80, 80);
        // With the bar always off the label has the same size and place as in the other run; only
        // the user's means of reaching its end is gone, and that alone decides whether it is cut.
        area.setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        auto* label = new QLabel(kText);
        label->adjustSize();
        // The area takes ownership of the label. It is not set to resize its widget, so the label
        // keeps its full width instead of being fitted to the 80 px area.
        area.setWidget(label);
        area.show();
        QCoreApplication::processEvents();
        // Emptiness must equal `scrolls`: no cut when the area can scroll, at least one when it
        // cannot.
        EXPECT_EQ(cutTextsBelow(&area).isEmpty(), scrolls) << described(cutTextsBelow(&area)).toStdString();
    }
}

TEST(CutTextCheck, AWrappedLabelNeedsTheHeightOfAllItsLines)
{
    // Two lines at the label's own full height; its parent shows the first and half the second.
    QWidget window;
    window.resize(300, 200);
    auto* parent = new QWidget(&window);
    auto* label = new QLabel(QStringLiteral("Résumé de la configuration"), parent);
    label->setWordWrap(true);
    // Room for the longest word plus 4 px, so no word is broken but the whole sentence cannot
    // stand on one line.
    const int width = label->fontMetrics().horizontalAdvance(QStringLiteral("configuration")) + 4;
    const int lines = label->heightForWidth(width);
    // Makes sure the text really wrapped: with a single line the second pass would not test what
    // it is meant to.
    ASSERT_GE(lines, 2 * label->fontMetrics().height());
    label->setGeometry(0, 0, width, lines);
    window.show();
    // With a font 16 px high and two lines, for example, the parent shows 32 px first and then 32
    // - 8 = 24 px. The label keeps its geometry in both passes; only its parent gets lower.
    for (const int shown : {lines, lines - label->fontMetrics().height() / 2}) {
        parent->setGeometry(0, 0, 300, shown);
        const QList<Cut> cuts = cutTextsBelow(&window);
        if (shown == lines) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        ASSERT_EQ(cuts.size(), 1);
        // This flag says that needed and given are heights; describe() then words them as "px
        // high".
        EXPECT_TRUE(cuts[0].height);
        EXPECT_EQ(cuts[0].given, shown);
        EXPECT_TRUE(cuts[0].describe(QStringLiteral("fr")).endsWith(QStringLiteral(" px high, has %1 px").arg(shown)))
            << cuts[0].describe(QStringLiteral("fr")).toStdString();
    }
}

// A button sized once from its text, which changes its text on a language change.
class SizedOnce : public QPushButton
{
public:
    SizedOnce(QWidget* parent) : QPushButton(ui::translate(QStringLiteral("shared.reset")), parent)
    {
        // Fixes both the minimum and the maximum width at the hint of the text shown now, so a
        // longer text set later cannot widen the button.
        setFixedWidth(sizeHint().width());
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            setText(ui::translate(QStringLiteral("shared.reset")));
        QPushButton::changeEvent(event);
    }
};

TEST(CutTextCheck, AWidgetSizedOnceFromItsTextIsCutAfterALanguageChange)
{
    ui::followInterfaceLanguage();
    // The button must be built while English is set, as its width is taken from the text of that
    // moment.
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("en")));
    QWidget window;
    window.resize(300, 100);
    new SizedOnce(&window);
    window.show();
    EXPECT_TRUE(cutTextsBelow(&window).isEmpty()) << described(cutTextsBelow(&window)).toStdString();
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // Lets pending events, such as a posted language change, reach the button before it is
    // measured.
    QCoreApplication::processEvents();
    const QList<Cut> cuts = cutTextsBelow(&window);
    // Set back before the assertions, since a failing ASSERT leaves the test at once and would
    // hand German on to later tests. The cuts already hold the German text.
    Localization::instance().setLanguage(QStringLiteral("en"));
    ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
    EXPECT_EQ(cuts[0].text, QStringLiteral("Zurücksetzen"));
}

// Paints one caption, and one mark above it at `markX`.
class MarkedCaption : public QWidget, public ui::PaintedCaptions
{
public:
    explicit MarkedCaption(double markX) : m_markX(markX) { resize(300, 60); }

    // The class has no paintEvent: the check works from the rectangles and texts reported here,
    // not from pixels. The text is centred in a box 300 px wide, on one line because wrapping is
    // off.
    QList<Caption> paintedCaptions() const override
    {
        QTextOption option(Qt::AlignCenter);
        option.setWrapMode(QTextOption::NoWrap);
        return {{kText, font(), QRectF(0, 20, 300, 24), option}};
    }
    // Same top and height as the caption's box, so only `markX` decides whether the mark meets the
    // text.
    QList<QRectF> paintedCovers() const override { return {QRectF(m_markX, 20, 24, 24)}; }

private:
    double m_markX;
};

TEST(CutTextCheck, AMarkPaintedOverACaptionsTextCoversIt)
{
    MarkedCaption beside(0); // the text is centred: the mark stands left of it
    beside.show();
    EXPECT_TRUE(cutTextsBelow(&beside).isEmpty()) << described(cutTextsBelow(&beside)).toStdString();
    // A mark 24 px wide at 138 spans 138 to 162, centred on 150, the middle of the 300 px caption,
    // so it lies over the middle of the text.
    MarkedCaption over(138);
    over.show();
    const QList<Cut> cuts = cutTextsBelow(&over);
    ASSERT_EQ(cuts.size(), 1);
    EXPECT_TRUE(
        cuts[0].describe(QStringLiteral("de")).endsWith(QStringLiteral("covered by a mark 24 x 24 px at 138,20")))
        << cuts[0].describe(QStringLiteral("de")).toStdString();
}

// A row of two 150-px boxes (no text) in a 200-px area that scrolls vertically only, or both ways.
TEST(CutTextCheck, AWidgetPastTheEdgeOfAnAreaThatDoesNotScrollThatWayIsCut)
{
    for (const bool sideways : {true, false}) {
        SCOPED_TRACE(sideways ? "scrolls both ways" : "scrolls vertically only");
        QScrollArea area;
        area.resize(200, 120);
        // The area fits the row to its viewport but not below the row's minimum width. Two fixed
        // boxes of 150 px keep the row wider than 300, so it still runs past the 200 px area.
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("row"));
        auto* layout = new QHBoxLayout(row);
        // Only the margins are zero; the spacing between the boxes stays the style's own, which is
        // why the needed width below is "more than 300" and not an exact number.
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            auto* box = new QWidget;
            box->setFixedSize(150, 40);
            layout->addWidget(box);
        }
        area.setWidget(row);
        area.show();
        QCoreApplication::processEvents();
        const QList<Cut> cuts = cutTextsBelow(&area);
        if (sideways) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
        EXPECT_EQ(cuts[0].kind, Cut::Kind::PastEdge);
        EXPECT_EQ(cuts[0].path, QStringLiteral("row/QWidget"));
        EXPECT_GT(cuts[0].needed, 300);
        // Compared with the viewport, not the area: the area's frame takes part of its 200 px.
        EXPECT_EQ(cuts[0].given, area.viewport()->width());
    }
}

TEST(CutTextCheck, AWidgetPastTheEdgeOfAFixedContainerIsCut)
{
    QWidget window;
    window.resize(300, 100);
    auto* card = new QWidget(&window);
    card->setObjectName(QStringLiteral("card"));
    card->setGeometry(0, 0, 200, 100);
    auto* toggle = new QWidget(card);
    toggle->setObjectName(QStringLiteral("toggle"));
    // Spans 150 to 190 inside a card that ends at 200, so it is whole at first.
    toggle->setGeometry(150, 10, 40, 20);
    window.show();
    EXPECT_TRUE(cutTextsBelow(&window).isEmpty()) << described(cutTextsBelow(&window)).toStdString();
    // Now spans 180 to 220: the card shows 20 of its 40 px, the numbers expected below. The window
    // is 300 px wide, so the card is what cuts it. The widget has no text, so the sentence quotes
    // none.
    toggle->move(180, 10);
    const QList<Cut> cuts = cutTextsBelow(&window);
    ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
    EXPECT_EQ(cuts[0].describe(QStringLiteral("nl")),
              QStringLiteral("QWidget card/toggle/QWidget [nl]: runs past the edge of what its container shows: "
                             "needs 40 px, has 20 px"));
}

// A framed box is told when it is lower than a one-line field, or narrower than the field
// beside it; with a field's size it is not.
TEST(CutTextCheck, AFramedBoxSmallerThanAFieldIsTold)
{
    // Braces are needed: with parentheses this line would declare a function instead of a
    // variable.
    ui::OrvoTextField probe{QString()};
    // Applies the style before the size hint is read, so that the height matches that of a field
    // on screen.
    probe.ensurePolished();
    const int field = probe.sizeHint().height();
    struct Case
    {
        const char* name;
        QSize box;
        bool told;
        // Whether the shortfall told is in height; otherwise it is in width.
        bool high;
    };
    // The 16 x 16 box is both too low and too narrow, yet one cut is expected, for its height. The
    // second is as high as a field but only 120 px wide, so its width is told. The third equals
    // the field in both and gives nothing.
    for (const Case& c : {Case{"empty", {16, 16}, true, true}, Case{"one row high, narrow", {120, field}, true, false},
                          Case{"a field's size", {kFieldWidth, field}, false, false}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(600, 300);
        auto* column = new QVBoxLayout(&window);
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("box"));
        box->setFrameShape(QFrame::StyledPanel);
        box->setFixedSize(c.box);
        column->addWidget(box, 0, Qt::AlignLeft);
        // The field that the box's width is compared with; both are aligned left, so each keeps
        // its own width in the column.
        auto* beside = new ui::OrvoTextField(QString());
        beside->setFixedWidth(kFieldWidth);
        column->addWidget(beside, 0, Qt::AlignLeft);
        // Takes up the spare height of the window, so the two rows stay together at the top.
        column->addStretch(1);
        window.show();
        QCoreApplication::processEvents();
        const QList<Cut> cuts = cutTextsBelow(&window);
        if (!c.told) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
        EXPECT_EQ(cuts[0].kind, Cut::Kind::SmallBox);
        EXPECT_EQ(cuts[0].height, c.high);
        EXPECT_EQ(cuts[0].given, c.high ? c.box.height() : c.box.width());
    }
}

// The fill is needed because a new QPixmap has undefined content.
QPixmap picture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkBlue);
    return pixmap;
}

TEST(CutTextCheck, APictureLargerThanItsLabelIsCropped)
{
    for (const int width : {120, 180}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(300, 100);
        auto* label = new QLabel(&window);
        // Centred, so a picture of 180 px in a label of 150 px loses 15 px on each side; the cut
        // still counts the 150 px in sight. The height of 60 fits the label's 80 in both runs.
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(picture(width, 60));
        label->setGeometry(0, 0, 150, 80);
        window.show();
        const QList<Cut> cuts = cutTextsBelow(&window);
        if (width < 150) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
        EXPECT_EQ(cuts[0].kind, Cut::Kind::Picture);
        EXPECT_EQ(cuts[0].needed, 180);
        EXPECT_EQ(cuts[0].given, 150);
    }
}

// Paints a picture at `left`, 100 px wide, in a widget 160 px wide whose parent shows 130 px.
class PaintedPicture : public QWidget, public ui::PaintedCaptions
{
public:
    // Always 160 px wide, so it reaches 30 px beyond the 130 px parent wherever its picture lies.
    PaintedPicture(double left, QWidget* parent) : QWidget(parent), m_left(left) { setGeometry(0, 0, 160, 60); }
    QList<Caption> paintedCaptions() const override { return {}; }
    QList<QRectF> paintedPictures() const override { return {QRectF(m_left, 0, 100, 60)}; }

private:
    double m_left;
};

TEST(CutTextCheck, APaintedPictureBeyondWhatItsWidgetShowsIsCropped)
{
    // From 20 the picture ends at 120, inside the 130 px shown. From 50 it ends at 150, so 130 -
    // 50 = 80 of its 100 px are in sight.
    for (const double left : {20.0, 50.0}) {
        SCOPED_TRACE(left);
        QWidget window;
        window.resize(300, 100);
        auto* clipper = new QWidget(&window);
        clipper->setGeometry(0, 0, 130, 60);
        new PaintedPicture(left, clipper);
        window.show();
        // Keeps the picture cuts only: the widget itself passes its parent's edge in both runs and
        // may be told as another kind of cut.
        QList<Cut> cuts;
        for (const Cut& cut : cutTextsBelow(&window))
            if (cut.kind == Cut::Kind::Picture)
                cuts.append(cut);
        if (left + 100 <= 130) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
        EXPECT_EQ(cuts[0].needed, 100);
        EXPECT_EQ(cuts[0].given, 80);
    }
}

TEST(CutTextCheck, AReadOnlyFieldTooNarrowForItsTextShowsItsStart)
{
    const QString link = QStringLiteral("https://provisioning.example/get?file=805EC0A1B2C3&entreprise=demo_paris");
    QWidget window;
    window.resize(300, 60);
    auto* field = new QLineEdit(&window);
    field->setGeometry(0, 0, 200, 30);
    field->setReadOnly(true);
    field->setText(link); // the cursor stands at the end
    window.show();
    QCoreApplication::processEvents();
    const QList<Cut> cuts = cutTextsBelow(&window);
    ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
    EXPECT_EQ(cuts[0].kind, Cut::Kind::FieldEnd);
    EXPECT_EQ(cuts[0].text, link);
    // Scrolls the field back to its start. The end of the link is now hidden instead, which is
    // accepted.
    field->setCursorPosition(0);
    EXPECT_TRUE(cutTextsBelow(&window).isEmpty()) << described(cutTextsBelow(&window)).toStdString();
    // An editable field may show where it is typed on.
    field->setReadOnly(false);
    // Moves the cursor to the end without selecting, which hides the start as in the first check;
    // only the read-only state differs, and nothing is told.
    field->end(false);
    EXPECT_TRUE(cutTextsBelow(&window).isEmpty()) << described(cutTextsBelow(&window)).toStdString();
}

TEST(CutTextCheck, AnItemViewLaysOutItsCellsAndTooltipsUnlessTheTablesDelegateBoundsThem)
{
    // Longer than the limit of 2000 characters passed below.
    const QString longText(3000, QLatin1Char('x'));
    QWidget window;
    window.resize(400, 200);
    auto* table = new QTableWidget(2, 1, &window);
    table->setObjectName(QStringLiteral("cells"));
    table->setGeometry(0, 0, 400, 200);
    table->setItem(0, 0, new QTableWidgetItem(longText));
    auto* tipped = new QTableWidgetItem(QStringLiteral("short"));
    // The cell's own text is short, so the second of the two cuts expected can only come from this
    // tooltip.
    tipped->setToolTip(longText);
    table->setItem(1, 0, tipped);
    // A heading of the table shows its own words.
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Name")));
    window.show();
    QCoreApplication::processEvents();

    // Takes a length and no widget to start from, unlike cutTextsBelow; the paths checked below
    // show that both cuts belong to this table.
    const QList<Cut> cuts = unboundedTexts(2000);
    ASSERT_EQ(cuts.size(), 2) << described(cuts).toStdString();
    for (const Cut& cut : cuts) {
        EXPECT_EQ(cut.kind, Cut::Kind::Unbounded);
        EXPECT_TRUE(cut.path.endsWith(QLatin1String("cells/QTableWidget"))) << cut.path.toStdString();
    }
    // The view does not take ownership of a delegate, so the table is given as its parent to
    // delete it. One delegate must bound both the cell's text and the tooltip.
    table->setItemDelegate(new ui::TableCellDelegate(table));
    EXPECT_TRUE(unboundedTexts(2000).isEmpty()) << described(unboundedTexts(2000)).toStdString();
}

// A dialog stands within the window it opens over, a frame's pixel or two aside.
TEST(CutTextCheck, ADialogPastTheWindowItOpensOverIsCut)
{
    struct Case
    {
        const char* name;
        QRect placed; // in the window's screen frame, which stands at (100, 100), 400 x 300
        bool cut;
    };
    // The window spans 100 to 500 across and 100 to 400 down. "on_its_edge" starts at 99, one
    // pixel outside, and is tolerated; the last two end at 550 across and 450 down, 50 px too far.
    const Case cases[] = {{"inside", {150, 150, 200, 120}, false},
                          {"on_its_edge", {99, 101, 401, 298}, false},
                          {"past_its_right", {350, 150, 200, 120}, true},
                          {"past_its_bottom", {150, 330, 200, 120}, true}};
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    for (const Case& c : cases) {
        // Made anew for each case on the stack and destroyed before the window, so its parent
        // never deletes it a second time.
        QDialog dialog(&window);
        dialog.setGeometry(c.placed);
        dialog.show();
        QCoreApplication::processEvents();
        const QList<Cut> cuts = cutTextsBelow(&dialog);
        // Looks for this kind alone, so another kind of cut in a dialog would not change the
        // result.
        const bool pastEdge =
            std::any_of(cuts.begin(), cuts.end(), [](const Cut& cut) { return cut.kind == Cut::Kind::PastEdge; });
        EXPECT_EQ(pastEdge, c.cut) << c.name << ": " << described(cuts).toStdString();
    }
}

TEST(CutTextCheck, ATextOfThePreviousLanguageIsStale)
{
    const QHash<QString, QString> en = {{QStringLiteral("shared.reset"), QStringLiteral("Reset")},
                                        {QStringLiteral("shared.ok"), QStringLiteral("OK")},
                                        {QStringLiteral("shared.port"), QStringLiteral("Port")},
                                        {QStringLiteral("shared.count"), QStringLiteral("$1 items")}};
    const QHash<QString, QString> de = {{QStringLiteral("shared.reset"), QStringLiteral("Zurücksetzen")},
                                        {QStringLiteral("shared.ok"), QStringLiteral("OK")},
                                        {QStringLiteral("shared.port"), QStringLiteral("Anschluss")},
                                        {QStringLiteral("shared.harbour"), QStringLiteral("Port")},
                                        {QStringLiteral("shared.count"), QStringLiteral("$1 Einträge")}};
    // Unchanged texts, texts the new language uses itself and texts with placeholders are not
    // told apart.
    const QSet<QString> stale = staleCandidates(en, de);
    // Of the four keys only "Reset" is left: "OK" is the same in both tables, "Port" is also the
    // German text of another key, and "$1 items" holds a placeholder.
    EXPECT_EQ(stale, QSet<QString>{QStringLiteral("Reset")});
    QWidget window;
    window.resize(300, 100);
    auto* layout = new QHBoxLayout(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    // The mnemonic's ampersand is not part of the text compared: the cut expected below reads
    // "Reset".
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    auto* port = new QLabel(QStringLiteral("Port"));
    layout->addWidget(ok);
    layout->addWidget(reset);
    layout->addWidget(port);
    window.show();
    const QList<Cut> cuts = staleTextsBelow(&window, stale);
    ASSERT_EQ(cuts.size(), 1) << described(cuts).toStdString();
    EXPECT_EQ(cuts[0].describe(QStringLiteral("de")),
              QStringLiteral("QPushButton QPushButton [de] \"Reset\": left in the previous language"));
    reset->setText(QStringLiteral("Zurücksetzen"));
    EXPECT_TRUE(staleTextsBelow(&window, stale).isEmpty());
}

// A calendar's day heading is drawn cut with "…" by its view when its column is too narrow: the
// heading is told cut, and whole in columns with room. In another language than the interface's,
// the calendar is stale.
TEST(CutTextCheck, ACalendarsDayHeadingsAreCutByNarrowColumnsAndStaleInAnotherLanguage)
{
    QWidget window;
    window.resize(600, 400);
    auto* calendar = new QCalendarWidget(&window);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Without the week-number column the width is shared by the seven day columns alone, as the
    // geometry set below assumes.
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Puts Monday in the first column, which the path with "heading 0" relies on.
    calendar->setFirstDayOfWeek(Qt::Monday);
    // Nothing keeps the columns wider than the calendar makes them.
    calendar->setNavigationBarVisible(false);
    // Lowers the header's own minimum, which could otherwise keep the columns wider than this test
    // needs.
    calendar->findChild<QTableView*>()->horizontalHeader()->setMinimumSectionSize(1);
    const int widest = calendar->fontMetrics().horizontalAdvance(QStringLiteral("Mo."));
    window.show();
    // Each column gets 20 px more than "Mo." needs, then only 2 px more, too little once the
    // heading's margins are taken off. The test for more than 10 px below tells the two passes
    // apart.
    for (const int column : {widest + 20, widest + 2}) {
        calendar->setGeometry(0, 0, 7 * column, 300);
        QCoreApplication::processEvents();
        const QList<Cut> cuts = cutTextsBelow(&window);
        if (column > widest + 10) {
            EXPECT_TRUE(cuts.isEmpty()) << described(cuts).toStdString();
            continue;
        }
        // Other days may be cut in the narrow pass too, so Monday is searched for and the number
        // of cuts is left open. The cut carries the whole "Mo.", not the shortened text drawn.
        const auto monday =
            std::find_if(cuts.begin(), cuts.end(), [](const Cut& cut) { return cut.text == QLatin1String("Mo."); });
        ASSERT_NE(monday, cuts.end()) << described(cuts).toStdString();
        EXPECT_EQ(monday->path, QStringLiteral("calendar/QCalendarWidget[heading 0]"));
        EXPECT_GT(monday->needed, monday->given);
    }

    // A copy of the default locale as it stands now, kept to set it back at the end.
    const QLocale interface;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // With an empty set no text can be stale by its words, so the one result comes from the German
    // calendar under a French default locale.
    const QList<Cut> stale = staleTextsBelow(&window, {});
    ASSERT_EQ(stale.size(), 1) << described(stale).toStdString();
    EXPECT_EQ(stale[0].kind, Cut::Kind::StaleLanguage);
    // A default QLocale is French at this point, so the calendar now agrees with the interface and
    // is no longer told.
    calendar->setLocale(QLocale());
    EXPECT_TRUE(staleTextsBelow(&window, {}).isEmpty());
    QLocale::setDefault(interface);
}

} // namespace
} // namespace halix::test
