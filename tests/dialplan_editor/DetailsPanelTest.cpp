// The details panel: which panel each editor state shows, the module view's header, inputs
// and outputs, the output menu, the star, and the path and link view.
#include "EditorStatesText.h"
#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/dialplan/ActionMenu.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFavIcon.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleInputView.h"
#include "components/dialplan/ModuleOutputView.h"
#include "components/dialplan/ModuleView.h"
#include "components/dialplan/PageArrowButton.h"
#include "components/dialplan/PathLinkView.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/classic/read_sound_file/ReadSoundFileModule.h"
#include "models/dialplan/module/conditional/origin/OriginModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/only_out/conference/ConferenceModule.h"
#include "models/dialplan/module/only_out/personal_voicemail/PersonalVoicemailModule.h"
#include "models/dialplan/module/only_out/voicemail/VoicemailModule.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "utils/Console.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace halix {
namespace {

using namespace test;
using ui::DialplanEditorDetailsContainer;
using Kind = DialplanEditorDetailsContainer::Kind;

// Builds a voice menu whose choices are keyed "1", "2", "3" and so on in the order of the given
// actions. An empty action makes an unlinked choice: {"Module3", "", ""} links key 1 to Module3
// and leaves keys 2 and 3 open.
ModulePtr rai(const char* name, double x, double y, QStringList actions)
{
    auto m = std::make_shared<RAIModule>(QString::fromLatin1(name), x, y);
    // With a time-out set, the card shows one output more than there are choices, so three choices
    // give four outputs; the scroller test counts on this.
    m->timeout = 10;
    int key = 1;
    for (const QString& action : actions)
        m->allChoices.append({QString(), QString::number(key++), action});
    return m;
}

ModulePtr conference(const char* name, double x, double y)
{
    return std::make_shared<ConferenceModule>(QString::fromLatin1(name), x, y);
}

// Module0 -> Module1 (wait) -> Module2 (day/night: true -> Module3, false -> Module3);
// Module4 a voice menu with three choices, Module5 a conference, Module3 a hang-up, Module6 a
// voice menu with five choices.
QList<ModulePtr> panelModules()
{
    // Several tests depend on these links. Module3 is reached from Module2 through both of its
    // outputs and from Module4 through key 1, nothing leads to Module4, and Module5 and Module6
    // stand alone.
    return {startAt(60, 1, "Module1"),
            wait("Module1", 60, 4, "Module2"),
            dayNight("Module2", 60, 7, "Module3", "Module3"),
            hangup("Module3", 60, 10),
            rai("Module4", 80, 4, {"Module3", "", ""}),
            conference("Module5", 90, 4),
            rai("Module6", 100, 4, {"", "", "", "", ""})};
}

// One selected dialplan with the real controllers and a shown details panel. Members are built in
// the order they are declared and destroyed in reverse, so the console capture covers the life of
// all the others, and the panel goes before the container it was built on.
struct PanelFixture
{
    ConsoleCapture quiet; // keeps the console lines off standard error
    explicit PanelFixture(QList<ModulePtr> modules = panelModules())
    {
        // The document has to be in place first, since the dialplan to select is then looked up in
        // it by name. The panel is shown so that visibility checks, resizes and layout act as they
        // do on screen.
        setDocument(container, {dialplan("DialPlan1", std::move(modules))});
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        panel.show();
    }

    // Looks the module up afresh in the currently selected dialplan, so a check made after a click
    // reads the current record. Gives null for an unknown name, and needs a selected dialplan,
    // which the constructor provides.
    ModulePtr module(const char* name)
    {
        const Dialplan d = *selection.selectedDialplan();
        for (const ModulePtr& m : d.modules)
            if (m->name == QLatin1String(name))
                return m;
        return nullptr;
    }
    // Clears the editor states before adding its own, so the state text that follows holds this
    // one entry plus whatever the test's own actions add. With hover false the state counts as a
    // click; the page is counted from 0.
    void openModule(const char* name, bool hover = false, int page = 0)
    {
        editor.resetStates();
        editor.addState(std::make_shared<const ModuleDetailDES>(hover, module(name), page));
    }
    // Shows the path panel with empty path and link lists and an optional picked link. The first
    // flag tells whether the path itself was hovered, pathHover whether the link was. The fixed 60
    // and 9 come back in the state text as "Path(60,9,...".
    void openPath(bool hover, std::optional<DialplanLink> link, bool pathHover)
    {
        editor.resetStates();
        editor.addState(std::make_shared<const PathDetailDES>(hover, QList<DialplanPath>{}, QList<DialplanLink>{},
                                                              std::move(link), pathHover, 60, 9));
    }
    ui::ModuleView* view() { return panel.moduleView(); }
    QString states() { return statesText(editor.get()); }
    Dialplan current() { return *selection.selectedDialplan(); }

    EnglishTable english;
    state::Container container;
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    DialplanEditorController& editor = container.get(dialplanEditorControllerProvider);
    DialplanEditorDetailsContainer panel{container};
};

// Builds a link record without going through a module. The path key joins source and output, so
// link("Module4", "2", nullptr) gets "Module4.2"; a null target leaves nextModuleName as
// constructed, which stands for an output that leads nowhere.
DialplanLink link(const char* source, const char* key, const char* target)
{
    DialplanLink l;
    l.pathKey = QString::fromLatin1(source) + QLatin1Char('.') + QString::fromLatin1(key);
    l.moduleName = QString::fromLatin1(source);
    l.outputKey = QString::fromLatin1(key);
    if (target)
        l.nextModuleName = QString::fromLatin1(target);
    return l;
}

// Sends a press and a release straight to the widget, without hit testing, so the caller must name
// the very widget that handles the click. Pending events are processed afterwards, which lets
// queued reactions finish before the test checks anything.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPointF at = {-1, -1})
{
    // A negative x means that no point was given. The click then lands in the middle, 8 pixels
    // above the bottom edge: for a widget of 64 by 64 that is (32, 56).
    const QPointF p = at.x() < 0 ? QPointF(widget->width() / 2.0, widget->height() - 8.0) : at;
    QMouseEvent press(QEvent::MouseButtonPress, p, widget->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The release names its button but reports none as still held, as Qt does for a real release
    // of the last button.
    QMouseEvent release(QEvent::MouseButtonRelease, p, widget->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// ---- panel kinds ----------------------------------------------------------------------------

struct PanelCase
{
    const char* name;
    // Brings a new fixture's editor into the state under test; the expected values below describe
    // the panel after it has run.
    std::function<void(PanelFixture&)> open;
    Kind kind;
    bool trash;
    bool close;
    bool star;
    // Opacity of the panel's background tint, from 0 to 1, compared with a tolerance of 0.01
    // because a colour stores its alpha in limited steps.
    double tintAlpha;
};

class PanelKinds : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P(PanelKinds, ShowTheRightPanelAndControls)
{
    const PanelCase& c = GetParam();
    PanelFixture f;
    c.open(f);
    EXPECT_EQ(f.panel.kind(), c.kind);
    // isVisibleTo asks whether the button would show if the panel did, so the answer depends on
    // the button and what lies between it and the panel, not on the window itself.
    EXPECT_EQ(f.panel.trashButton()->isVisibleTo(&f.panel), c.trash);
    EXPECT_EQ(f.panel.closeButton()->isVisibleTo(&f.panel), c.close);
    EXPECT_EQ(f.panel.star()->isVisibleTo(&f.panel), c.star);
    EXPECT_NEAR(f.panel.tint().alphaF(), c.tintAlpha, 0.01);
}

// The cases follow one pattern: an empty panel has a tint of 0.1, a hovered one 0.4 and no
// controls, a clicked one 0.6 and a close button. The trash button and the star come only with a
// clicked module, not with a path.
INSTANTIATE_TEST_SUITE_P(
    Panel, PanelKinds,
    ::testing::Values(PanelCase{"nothing", [](PanelFixture&) {}, Kind::Empty, false, false, false, 0.1},
                      PanelCase{"module_by_hover", [](PanelFixture& f) { f.openModule("Module1", true); }, Kind::Module,
                                false, false, false, 0.4},
                      PanelCase{"module_by_click", [](PanelFixture& f) { f.openModule("Module1"); }, Kind::Module, true,
                                true, true, 0.6},
                      PanelCase{"path_by_hover", [](PanelFixture& f) { f.openPath(true, std::nullopt, false); },
                                Kind::Path, false, false, false, 0.4},
                      PanelCase{"path_by_click", [](PanelFixture& f) { f.openPath(false, std::nullopt, false); },
                                Kind::Path, false, true, false, 0.6},
                      PanelCase{"module_gone",
                                [](PanelFixture& f) {
                                    // The state still names the module when it is taken out of the
                                    // dialplan. The panel has to fall back to the empty kind by
                                    // itself, with no further call to the editor.
                                    f.openModule("Module1");
                                    f.selection.removeModule(QStringLiteral("Module1"));
                                },
                                Kind::Empty, false, false, false, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetailsPanel, CloseRemovesThePanelAndKeepsTheViewForTheNextModule)
{
    PanelFixture f;
    f.openModule("Module1");
    ui::ModuleView* first = f.view();
    f.openModule("Module2", true);
    EXPECT_EQ(f.view(), first); // the view is kept and shows the other module
    EXPECT_EQ(f.view()->moduleName(), QStringLiteral("Module2"));
    // The hovered panel has no close button, so the module is opened again by a click before the
    // button is used.
    f.openModule("Module2");
    f.panel.closeButton()->click();
    EXPECT_EQ(f.states(), QString());
    EXPECT_EQ(f.panel.kind(), Kind::Empty);
}

// ---- header ---------------------------------------------------------------------------------

TEST(ModuleView, AThreePageFormTurnsItsPagesWithTheArrows)
{
    // At either end the arrow turns transparent instead of being hidden, so it can still be
    // clicked; the test clicks it there and expects the state to stay as it is. State and form
    // count pages from 0, the header from 1: state page 1 reads " (2/3)".
    PanelFixture f;
    f.openModule("Module5");
    ui::ModuleView* view = f.view();
    ASSERT_EQ(view->form()->pageCount(), 3);
    EXPECT_EQ(view->titleText(), QStringLiteral("Conference"));
    EXPECT_TRUE(view->pageLineText().endsWith(QStringLiteral(" (1/3)"))) << view->pageLineText().toStdString();
    EXPECT_TRUE(view->previousButton()->isTransparent());
    EXPECT_FALSE(view->nextButton()->isTransparent());
    view->previousButton()->click();
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module5,click,0)"));
    view->nextButton()->click();
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module5,click,1)"));
    EXPECT_EQ(view->pageLineText(), view->form()->pageTitle(1) + QStringLiteral(" (2/3)"));
    EXPECT_EQ(view->form()->shownPage(), 1);
    view->nextButton()->click();
    EXPECT_TRUE(view->nextButton()->isTransparent());
    // A click past the last page: the state must stay at page 2, the third of three.
    view->nextButton()->click();
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module5,click,2)"));
}

// A page title too long for the header is cut with "…" and keeps its page number whole: at
// the width the header gives, after the line is resized and after a language change.
TEST(ModuleView, ALongPageTitleIsCutWithAnEllipsisBeforeItsPageNumber)
{
    PanelFixture f;
    f.selection.addModule(std::make_shared<ExtendedQueueModule>(QStringLiteral("Queue"), 100, 4));
    // Page 4 counted from 0 is the fifth of nine, hence the " (5/9)" in all the checks below.
    f.openModule("Queue", false, 4);
    ui::ModuleView* view = f.view();
    ASSERT_EQ(view->form()->pageCount(), 9);
    auto* line = view->findChild<QLabel*>(QStringLiteral("pageLine"));
    ASSERT_TRUE(line);
    // Checks the line at its present width: the text must fit, and must be either the whole title
    // or a true beginning of it followed by the ellipsis and the whole page number. An ASSERT that
    // fails in here leaves only this lambda, and the trace names the width it was called for.
    const auto check = [&](const char* when, bool cut) {
        SCOPED_TRACE(when);
        const QString shown = view->pageLineText();
        const QString title = view->form()->pageTitle(4);
        EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width()) << shown.toStdString();
        if (!cut) {
            EXPECT_EQ(shown, title + QStringLiteral(" (5/9)"));
            return;
        }
        ASSERT_TRUE(shown.endsWith(QStringLiteral("… (5/9)"))) << shown.toStdString();
        // Takes off the six characters of " (5/9)" and one for the ellipsis. From "Agent ni…
        // (5/9)" this leaves "Agent ni", which must be how the full title starts.
        const QString kept = shown.chopped(int(qstrlen(" (5/9)")) + 1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(title.startsWith(kept)) << shown.toStdString() << " / " << title.toStdString();
    };

    const QString english = view->form()->pageTitle(4);
    // Resizing the label directly overrides its layout for the moment, which allows a width with
    // room to spare and one that is too small to be tested without resizing the panel.
    line->resize(600, line->height());
    check("wide", false);
    line->resize(150, line->height());
    check("narrow", true);
    {
        // The table is in force only within this block. The panel has to be told of the change by
        // an event, and processing events lets the layout run again.
        LanguageTable german("de"); // "Agent nicht verfügbar, wenn (5/9)" is wider than the header's room
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&f.panel, &change);
        QCoreApplication::processEvents();
        EXPECT_NE(view->form()->pageTitle(4), english);
        // The line was left 150 pixels wide by the step before. Equal widths prove that the layout
        // has given it the header's full room again, so the cut that follows comes from the German
        // title and not from the old size.
        EXPECT_EQ(line->width(), line->parentWidget()->width());
        check("german", true);
    }
}

TEST(ModuleView, OnePageShowsNoArrowsAndAPageOutOfRangeShowsTheHeaderOnly)
{
    PanelFixture f;
    f.openModule("Module1");
    ui::ModuleView* view = f.view();
    EXPECT_TRUE(view->headerShown());
    EXPECT_EQ(view->pageLineText(), QString());
    EXPECT_FALSE(view->previousButton()->isVisibleTo(view));
    EXPECT_FALSE(view->nextButton()->isVisibleTo(view));

    // Page 7 does not exist in a form of three pages. The same view pointer serves here because
    // the panel keeps its module view when another module is opened.
    f.openModule("Module5", false, 7);
    EXPECT_TRUE(view->headerShown());
    EXPECT_EQ(view->titleText(), QStringLiteral("Conference"));
    EXPECT_EQ(view->pageLineText(), QString());
    EXPECT_FALSE(view->nextButton()->isVisibleTo(view));
    // The first page of this module has a "label" field, as the next test shows, so finding none
    // means that no page of the form was built.
    EXPECT_EQ(view->form()->view()->controlWidget(QStringLiteral("label")), nullptr);
}

TEST(ModuleView, TheFormKeepsItsWidgetsUntilThePageChanges)
{
    PanelFixture f;
    f.openModule("Module5");
    ui::ModuleFormSlot* form = f.view()->form();
    // A QPointer turns null when its widget is deleted, so it can tell a field that was kept from
    // one that was destroyed and built anew.
    QPointer<QWidget> label = form->view()->controlWidget(QStringLiteral("label"));
    ASSERT_TRUE(label);
    f.selection.updateState(f.current()); // the same record written again
    // A second state on top of the module's own, as when an output waits for its target. Neither
    // this, nor the rewritten record, nor the forced rebuild may replace the field, or a user
    // would lose focus and cursor while typing.
    f.editor.addState(std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module1"), QStringLiteral("next")));
    form->view()->rebuildNow();
    EXPECT_EQ(form->view()->controlWidget(QStringLiteral("label")), label.data());
    f.view()->nextButton()->click();
    EXPECT_EQ(form->shownPage(), 1);
    // The first page's field is hidden at once and goes once its events are done with.
    ASSERT_TRUE(label.isNull() || !label->isVisible());
    // Widgets given to deleteLater go when their DeferredDelete event is delivered. Sending just
    // these events makes that happen here, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(label.isNull());
}

// ---- inputs and outputs ---------------------------------------------------------------------

TEST(ModuleView, InputsShowTheModulesLeadingHereAndOpenThem)
{
    // Module2 leads to Module3 through both its outputs yet appears once, so the list holds
    // modules and not links.
    PanelFixture f;
    f.openModule("Module3");
    const auto inputs = f.view()->inputViews();
    QStringList names;
    for (auto* input : inputs)
        names << (input->input().module ? input->input().module->name : QStringLiteral("-"));
    EXPECT_EQ(names, QStringList({"Module2", "Module4"}));
    // The click goes to the centre of the tile's box, since the helper's usual spot near the
    // bottom edge is not meant for this widget. It changes the shown module, so the input views
    // are fetched again below instead of using this list.
    click(inputs[1], Qt::LeftButton, inputs[1]->tileBox().center());
    // A voice menu opens on its choices page.
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module4,click,1)"));
    // Nothing leads to the voice menu: its input area stays empty, without a "+" tile.
    EXPECT_TRUE(f.view()->inputViews().isEmpty());
    f.openModule("Module3");
    EXPECT_EQ(f.view()->inputViews().size(), 2);
}

// The lips of the tablet, as drawn: across the middle 0.8 of the view's width, a strip in the
// canvas colour just above the body and one in the module's colour just below it; beside them
// (and below the lower lip, above the upper one) the colour is another. In the editor's panel and
// on a favourite's card alike.
TEST(ModuleView, DrawsTheUpperAndLowerLipsAroundTheBody)
{
    PanelFixture f;
    f.openModule("Module5");
    // The favourite's tablet on a dark backing, so that a lip in the canvas colour shows.
    QWidget backing;
    // Without a filled dark background the canvas-coloured upper lip could not be told from what
    // surrounds it, and the check that lip and surroundings differ would stop the test.
    backing.setAutoFillBackground(true);
    QPalette dark = backing.palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(kColorDarkSlate));
    backing.setPalette(dark);
    ui::ModuleView favourite(f.container, f.selection, QStringLiteral("Module5"), true, QStringLiteral("DialPlan1"),
                             &backing);
    backing.show();
    QCoreApplication::processEvents();
    // A translucent colour as drawn over `below`.
    const auto over = [](QRgb top, QRgb below) {
        // Ordinary source-over blending, channel by channel. At alpha 128 a value of 200 over 100
        // gives 200 * 0.502 + 100 * 0.498, rounded to 150. The result is opaque.
        const double a = qAlpha(top) / 255.0;
        auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
        return qRgb(mix(qRed(top), qRed(below)), mix(qGreen(top), qGreen(below)), mix(qBlue(top), qBlue(below)));
    };
    // Allows a difference of 2 in each channel, since the painter may round a blend differently
    // from the formula above.
    const auto same = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    for (ui::ModuleView* view : {f.view(), &favourite}) {
        const bool inPanel = view == f.view();
        QWidget* shown = inPanel ? static_cast<QWidget*>(&f.panel) : &backing;
        const QImage image = shown->grab().toImage();
        // Reads a pixel given in the view's coordinates from the picture of the whole panel or
        // backing. The alpha bits are set so that colours print in the same form as the computed
        // ones.
        auto at = [&](int x, int y) { return image.pixel(view->mapTo(shown, QPoint(x, y))) | 0xFF000000u; };
        const auto* body = view->findChild<QWidget*>(QStringLiteral("moduleBody"));
        ASSERT_TRUE(body);
        const QList<ui::ModuleOutputView*> outputs = view->outputViews();
        const int w = ui::ModuleView::kWidth;
        // First and last column of the lips. At a width of 400 these are 40 and 359, a span of 320
        // columns or 0.8 of the width.
        const int left = int(0.1 * w);
        const int right = int(0.9 * w) - 1;
        struct Strip
        {
            const char* name;
            int top; // first row
            int height;
            QRgb color; // drawn over what lies beside the lip
            bool above; // the strip's outer edge is its top
        };
        // The upper strip ends where the body begins. The lower one starts a row below the body:
        // QRect's bottom() is the last row still inside, hence the + 1.
        for (const Strip& strip :
             {Strip{"upper", body->y() - ui::ModuleView::kUpperLip, ui::ModuleView::kUpperLip, kColorCanvas, true},
              Strip{"lower", body->geometry().bottom() + 1, ui::ModuleView::kLowerLip, f.module("Module5")->color(),
                    false}}) {
            const int middle = strip.top + strip.height / 2;
            const std::string where = std::string(inPanel ? "panel " : "favourite ") + strip.name;
            // Sampled 6 pixels left of the span, in the strip's middle row. The expected lip
            // colour is worked out over this sample, so the test needs no fixed value for the
            // background.
            const QRgb beside = at(left - 6, middle);
            const QRgb lip = over(strip.color, beside);
            // If the lip looked like its surroundings, the checks below would prove nothing, so
            // the test stops here.
            ASSERT_FALSE(same(beside, lip)) << where;
            // The centre, and a point 24 pixels in from either end, well clear of the rounded
            // corners.
            for (int x : {left + 24, w / 2, right - 24}) {
                // The outputs lie over the bottom of the view.
                if (std::any_of(outputs.begin(), outputs.end(), [&](QWidget* output) {
                        return QRect(output->mapTo(view, QPoint(0, 0)), output->size()).contains(x, middle);
                    }))
                    continue;
                EXPECT_TRUE(same(at(x, middle), lip))
                    << where << " at " << x << "," << middle << ": " << std::hex << at(x, middle) << " for " << lip;
            }
            // Beside the span on the right, and past the strip's outer edge.
            EXPECT_FALSE(same(at(right + 6, middle), lip)) << where << " beside it on the right";
            // Three rows outside the strip on either side. With a top of 100 and a height of 10
            // the rows are 100 to 109, so this is 97 for an upper strip and 112 for a lower one.
            const int beyond = strip.above ? strip.top - 3 : strip.top + strip.height + 2;
            EXPECT_FALSE(same(at(w / 2, beyond), lip)) << where << " past its edge at row " << beyond;
            // The outer corners are rounded: the corner pixel itself is not the lip's.
            const int outerRow = strip.above ? strip.top : strip.top + strip.height - 1;
            EXPECT_FALSE(same(at(left, outerRow), lip)) << where << " corner";
        }
    }
}

TEST(ModuleOutputView, ADigitBadgeDrawsItsKeyAtTheBadgeSizeInsideItsDisk)
{
    // One key with a single digit and one with two: the first tests the height of the drawn text,
    // the second is the harder case for the width.
    for (const char* key : {"7", "10"}) {
        const DigitCondition badge(0xC80984E3, QString::fromLatin1(key));
        QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            QPainter p(&image);
            ui::ModuleOutputView::paintBadge(p, badge, QPointF(40, 40));
        }
        // The key's pixels are in the canvas colour, inside the disk of radius 25.
        const QColor canvas = QColor::fromRgba(kColorCanvas);
        QRect text;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Distance from the disk's centre at (40, 40) to the middle of the pixel, hence
                // the added halves.
                const double r = std::hypot(x + 0.5 - 40, y + 0.5 - 40);
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as ink when its three channels differ from the canvas colour by
                // less than 30 in total, which takes in slightly blended edges but not the disk or
                // the black around it.
                const bool ink = std::abs(c.red() - canvas.red()) + std::abs(c.green() - canvas.green()) +
                                     std::abs(c.blue() - canvas.blue()) <
                                 30;
                // Joins the pixel to the bounding box of the ink. The outermost pixel of the disk
                // is left out, so that its blended rim cannot widen the box.
                if (ink && r < badge.radius - 1)
                    text |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(text.isEmpty()) << key;
        // Digits of a 35-pixel bold font stand about 25 pixels high.
        EXPECT_GE(text.height(), 22) << key;
        EXPECT_LE(text.height(), 2 * badge.radius) << key;
        // Leaves about 2 pixels free on either side: with a radius of 25 the text must be narrower
        // than 46.
        EXPECT_LT(text.width(), 2 * badge.radius - 4) << key << " stays inside the disk";
    }
}

// Both voicemail types show the voicemail picture, two reels joined by the tape, which is much
// wider than high, not a plain round mark.
TEST(ModuleIcons, VoicemailTypesShowTheVoicemailPicture)
{
    const ModulePtr modules[] = {std::make_shared<VoicemailModule>(QStringLiteral("Module1"), 60, 4),
                                 std::make_shared<PersonalVoicemailModule>(QStringLiteral("Module2"), 60, 4)};
    for (const ModulePtr& module : modules) {
        // Drawn in black on a transparent picture, so alpha alone tells the ink from the ground;
        // values up to 100 are taken as faint edges and ignored.
        const QImage image = ui::iconPixmap(module->icon(), Qt::black, QSize(48, 48)).toImage();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 100)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << qPrintable(module->moduleType());
        // Width must be at least one and a half times the height: ink 20 rows high needs 30
        // columns. A round mark is about as wide as high and fails.
        EXPECT_GE(ink.width(), 3 * ink.height() / 2)
            << qPrintable(module->moduleType()) << ": " << ink.width() << " x " << ink.height();
    }
}

// Two outputs stand side by side; four stand in the scrolling row, all in sight; six overflow
// it, and the wheel moves the row by a third of its turn.
TEST(ModuleView, FewOutputsStandInARowAndManyInAWheelScroller)
{
    PanelFixture f;
    f.openModule("Module2");
    EXPECT_EQ(f.view()->outputViews().size(), 2);
    EXPECT_FALSE(f.view()->outputsScroll());

    f.openModule("Module4"); // three choices and the time-out
    // The row is laid out while events are processed; positions and the scroll range read before
    // that could still be those of an earlier layout.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.view()->outputViews().size(), 4);
    ASSERT_TRUE(f.view()->outputsScroll());
    QScrollArea* scroller = f.view()->outputScroller();
    // A range that ends at 0 means there is nothing to scroll: the four outputs fit exactly as
    // they stand.
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    for (auto* output : f.view()->outputViews()) {
        const QRect r(output->mapTo(scroller->viewport(), QPoint(0, 0)), output->size());
        EXPECT_TRUE(scroller->viewport()->rect().contains(r)) << r.left() << ".." << r.right();
    }

    f.openModule("Module6"); // five choices and the time-out
    QCoreApplication::processEvents();
    ASSERT_EQ(f.view()->outputViews().size(), 6);
    // Fetched again for the newly opened module, since the scroller used above belonged to the
    // card shown before.
    scroller = f.view()->outputScroller();
    QScrollBar* bar = scroller->horizontalScrollBar();
    // The row needs room for the expected move of 40, or the bar would stop at its end and the sum
    // at the bottom would not hold.
    ASSERT_GT(bar->maximum(), 60);
    const int before = bar->value();
    const QPointF at(scroller->width() / 2.0, scroller->height() / 2.0);
    // One notch of an ordinary wheel towards the user, an angle of -120. A third of it is 40, and
    // the negative turn raises the bar's value.
    QWheelEvent wheel(at, scroller->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroller->viewport(), &wheel);
    EXPECT_EQ(bar->value(), before + 40);
}

// The page line cuts a long title with "…" and keeps its " (i/n)" whole.
TEST(ElidedLabel, CutsItsTextBeforeAKeptTail)
{
    ui::ElidedLabel label;
    label.setAlignment(Qt::AlignCenter);
    // A hidden widget gets its resize event only when it is shown, so the label is shown first and
    // each resize below takes effect at once.
    label.show();
    label.setFullText(QStringLiteral("Konfiguration der Sprachauswahl"), QStringLiteral(" (2/3)"));
    label.resize(label.sizeHint());
    EXPECT_EQ(label.text(), QStringLiteral("Konfiguration der Sprachauswahl (2/3)"));
    // Room for "Konfiguration (2/3)" but not for the whole text. The ellipsis takes some of it, so
    // only "Konfig" is demanded as the kept beginning, while the tool tip still holds the full
    // text.
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("Konfiguration (2/3)")), label.height());
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("\u2026 (2/3)"))) << qPrintable(label.text());
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("Konfig"))) << qPrintable(label.text());
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_EQ(label.toolTip(), QStringLiteral("Konfiguration der Sprachauswahl (2/3)"));
    // The smallest width the label asks for leaves no letter of the title, just the ellipsis and
    // the tail.
    label.resize(label.minimumSizeHint());
    EXPECT_EQ(label.text(), QStringLiteral("\u2026 (2/3)"));
}

struct OutputTapCase
{
    const char* name;
    const char* module;
    // Index into the card's outputs, from 0. For a voice menu index 1 is therefore the choice with
    // key "2".
    int output;
    // The complete state text expected after the click; for an inert output it equals the text
    // before it.
    const char* states;
};

class OutputTaps : public ::testing::TestWithParam<OutputTapCase>
{
};

TEST_P(OutputTaps, LinkOpenOrNothing)
{
    const OutputTapCase& c = GetParam();
    PanelFixture f;
    f.openModule(c.module);
    const auto outputs = f.view()->outputViews();
    // Guards the index used next, since a card with too few outputs would otherwise be read past
    // its end.
    ASSERT_GT(outputs.size(), c.output);
    click(outputs[c.output]);
    EXPECT_EQ(f.states(), QString::fromLatin1(c.states));
}

// An unlinked output adds a Bound state with its module and key and keeps the module open, whereas
// a linked one replaces the module state with that of its target.
INSTANTIATE_TEST_SUITE_P(Outputs, OutputTaps,
                         ::testing::Values(
                             // A call-ending module's output is inert.
                             OutputTapCase{"terminal_is_inert", "Module3", 0, "Module(Module3,click,0)"},
                             OutputTapCase{"conference_is_inert", "Module5", 0, "Module(Module5,click,0)"},
                             OutputTapCase{"unlinked_waits_for_target", "Module4", 1,
                                           "Module(Module4,click,0) Bound(Module4,2)"},
                             OutputTapCase{"linked_opens_target", "Module1", 0, "Module(Module2,click,0)"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SuccessionCase
{
    const char* name;
    const char* first;
    const char* second;
};

class CardSuccession : public ::testing::TestWithParam<SuccessionCase>
{
};

// Modules whose outputs have the same keys and colours and differ in one thing they show:
// Sound and Wait in the badge's icon, Day and Origin in the captions, ToEnd and ToMenu in the
// exit tile.
QList<ModulePtr> successionModules()
{
    // Links are left out except where the exit tile is the point: ToEnd leads to a hang-up and
    // ToMenu to a voice menu, so the two waits differ in their targets alone.
    auto origin = std::make_shared<OriginModule>(QStringLiteral("Origin"), 70, 4);
    return {startAt(60, 1, "Sound"),
            std::make_shared<ReadSoundFileModule>(QStringLiteral("Sound"), 60, 4),
            wait("Wait", 62, 4),
            dayNight("Day", 64, 4),
            origin,
            wait("ToEnd", 72, 4, "End"),
            wait("ToMenu", 74, 4, "Menu"),
            hangup("End", 72, 8),
            rai("Menu", 74, 8, {""})};
}

// Collects the output records the card's widgets are showing now, in their order. The list stands
// on its own and can still be compared once the card shows another module.
QList<ModuleOutput> shownOutputs(ui::ModuleView* view)
{
    QList<ModuleOutput> outputs;
    for (ui::ModuleOutputView* output : view->outputViews())
        outputs.append(output->output());
    return outputs;
}

// The card of the second module, opened with the first one's card still in the panel, shows
// the second module's outputs as a card opened on it alone does.
TEST_P(CardSuccession, TheSecondCardShowsItsOwnOutputs)
{
    const SuccessionCase& c = GetParam();
    // The reference: a separate fixture in which the second module is the first one ever opened,
    // so nothing from an earlier card can have got into it.
    PanelFixture alone(successionModules());
    alone.openModule(c.second);
    const QList<ModuleOutput> own = shownOutputs(alone.view());
    ASSERT_FALSE(own.isEmpty());

    PanelFixture f(successionModules());
    f.openModule(c.first);
    const QList<ModuleOutput> before = shownOutputs(f.view());
    // Both conditions make the case worth running. With equal counts the card could keep its
    // widgets, and with different contents a widget that kept its old output would be noticed; if
    // the lists were equal, a stale card would pass.
    ASSERT_EQ(before.size(), own.size());
    ASSERT_NE(before, own) << "the two modules show different outputs";
    f.openModule(c.second);
    EXPECT_EQ(shownOutputs(f.view()), own);
}

INSTANTIATE_TEST_SUITE_P(Outputs, CardSuccession,
                         ::testing::Values(SuccessionCase{"BadgeIcon", "Sound", "Wait"},
                                           SuccessionCase{"Caption", "Day", "Origin"},
                                           SuccessionCase{"ExitTile", "ToEnd", "ToMenu"}),
                         [](const ::testing::TestParamInfo<SuccessionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ModuleView, TheOutputMenuDisplaysRelinksOrDeletes)
{
    PanelFixture f;
    f.openModule("Module1");
    ui::ModuleView* view = f.view();
    // Kept as its own record, because the entries chosen below open other modules and the card's
    // output views change with them.
    const ModuleOutput output = view->outputViews()[0]->output();
    // Opens the menu for the link from Module1 to Module2, checks its three entries and clicks the
    // one at the index: 0 shows the target, 1 waits for a new target, 2 deletes. The menu is
    // deleted here, so each call starts with a new one.
    const auto choose = [&](int entry) {
        ui::ActionMenu* menu = view->openModuleStarMenu(output, f.module("Module2"));
        const auto entries = menu->entries();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("Show the module"));
        EXPECT_EQ(entries[1]->text(), QStringLiteral("Change the link"));
        EXPECT_EQ(entries[2]->text(), QStringLiteral("Delete the link"));
        entries[entry]->click();
        delete menu;
    };
    choose(1);
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module1,click,0) Bound(Module1,next)"));
    // The previous choice left a Bound state behind; opening the module again clears it, so that
    // the next text shows the effect of this entry alone.
    f.openModule("Module1");
    choose(0);
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module2,click,0)"));

    f.openModule("Module1");
    choose(2);
    ui::ConfirmationDialog* dialog = nullptr;
    // The dialog is not handed back by the menu, so it is searched for among the top-level
    // windows. Hidden ones are skipped, since a closed dialog may still be in the list.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::ConfirmationDialog*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_TRUE(dialog);
    // The first labelled button found in the dialog is the one that confirms. The link must be
    // gone when its click returns, as no events are processed before the check.
    dialog->findChild<ui::LabeledActionButton*>()->click();
    EXPECT_EQ(linksText(f.module("Module1")), QString());
}

TEST(DetailsPanel, TheStarTogglesTheSharedFlag)
{
    PanelFixture f;
    // Opened by a click, because the star is not shown on a hovered module.
    f.openModule("Module1");
    EXPECT_FALSE(f.panel.star()->isShared());
    f.panel.star()->click();
    // The click must reach the dialplan's record as well as the star, so both are checked. The
    // record is looked up anew each time.
    EXPECT_TRUE(f.module("Module1")->shared);
    EXPECT_TRUE(f.panel.star()->isShared());
    EXPECT_EQ(f.panel.star()->starColor(), kColorPostalDark);
    f.panel.star()->click();
    EXPECT_FALSE(f.module("Module1")->shared);
}

// ---- path and link view ---------------------------------------------------------------------

struct PathCase
{
    const char* name;
    // The picked link, or none when only the path itself is open.
    std::optional<DialplanLink> link;
    bool pathHover;
    // A translation key, not the shown text; the test translates it before comparing.
    const char* title;
    const char* target;
    const char* action;
};

class PathViews : public ::testing::TestWithParam<PathCase>
{
};

// Title, link box and action are checked together, because all three follow from the same two
// inputs: whether a link is picked, and whether by hover or by click.
TEST_P(PathViews, TitleLinkBoxAndAction)
{
    const PathCase& c = GetParam();
    PanelFixture f;
    f.openPath(false, c.link, c.pathHover);
    ui::PathLinkView* view = f.panel.pathView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titleText(), getTranslation(QString::fromLatin1(c.title)));
    EXPECT_EQ(view->targetKind(), QString::fromLatin1(c.target));
    EXPECT_EQ(view->actionKind(), QString::fromLatin1(c.action));
}

// A hovered link keeps the title that asks for a choice and offers no action, even though its
// target is shown. Only a clicked one is titled as selected, and it offers deletion only if it has
// a target: key "2" of Module4 has none and gives "none_f".
INSTANTIATE_TEST_SUITE_P(Path, PathViews,
                         ::testing::Values(PathCase{"no_link", std::nullopt, false, "dialplans.editor.select_a_link",
                                                    "", ""},
                                           PathCase{"hover_pick", link("Module1", "next", "Module2"), true,
                                                    "dialplans.editor.select_a_link", "module", ""},
                                           PathCase{"hover_pick_no_target", link("Module4", "2", nullptr), true,
                                                    "dialplans.editor.select_a_link", "noexit", ""},
                                           PathCase{"click_pick", link("Module1", "next", "Module2"), false,
                                                    "dialplans.editor.selected_link", "module", "delete"},
                                           PathCase{"click_pick_no_target", link("Module4", "2", nullptr), false,
                                                    "dialplans.editor.selected_link", "noexit", "none_f"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathLinkView, TilesOpenModulesAndThePlusWaitsForATarget)
{
    PanelFixture f;
    f.openPath(false, link("Module4", "2", nullptr), false);
    // The tile of a link without a target adds a Bound state on top of the path's, so the path
    // panel stays open while the target is chosen.
    click(f.panel.pathView()->toTile());
    EXPECT_EQ(f.states(), QStringLiteral("Path(60,9,click,link=Module4.2) Bound(Module4,2)"));

    f.openPath(false, link("Module1", "next", "Module2"), false);
    // Here the tile shows a module, and the click is aimed at a fixed point in it instead of the
    // helper's usual spot near the bottom. It replaces the path state with that of the target
    // module.
    click(f.panel.pathView()->toTile(), Qt::LeftButton, QPointF(96, 32));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module2,click,0)"));
    EXPECT_EQ(f.panel.kind(), Kind::Module);
}

TEST(PathLinkView, DeletingALinkRemovesEveryOutputToTheSameTarget)
{
    PanelFixture f;
    // Module2 leads to Module3 from both its outputs, and only the link of "onTrue" is picked.
    // Deleting it must clear the other output too.
    f.openPath(false, link("Module2", "onTrue", "Module3"), false);
    ASSERT_EQ(f.panel.pathView()->actionKind(), QStringLiteral("delete"));
    static_cast<QAbstractButton*>(f.panel.pathView()->deleteButton())->click();
    ui::ConfirmationDialog* dialog = nullptr;
    // As with the output menu, the confirmation is a window of its own and has to be found among
    // the visible top-level ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::ConfirmationDialog*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_TRUE(dialog);
    dialog->findChild<ui::LabeledActionButton*>()->click();
    // Lets queued work finish after the confirmation, before the record and the panel are checked.
    QCoreApplication::processEvents();
    // Both outputs are now empty, and the slash is merely what separates them in the text. Had
    // only the picked one been cleared, Module3 would still stand on one side of it.
    EXPECT_EQ(linksText(f.module("Module2")), QStringLiteral("/"));
    // The picked link no longer exists, so the path panel closes instead of showing a link that is
    // gone.
    EXPECT_EQ(f.panel.kind(), Kind::Empty);
}

} // namespace
} // namespace halix
