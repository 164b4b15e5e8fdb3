// Which widget the editor window gives the pointer at each drawn tile, with every overlay the
// editor shows: the hint bar (new module, link), the assistant closed and open, the details
// panel with a card, a notice. A tile that no panel stands over must reach the canvas.
#include "shell/ShellFixture.h"

#include "components/Toasts.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "components/velmira/VelmiraContainer.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/VelmiraController.h"
#include "utils/NotificationUtils.h"

namespace halix::test {
namespace {

// One editor state per pass of the test below: enter() brings it about and nameOf() words it for
// failure messages. None still shows something, the closed assistant, which is why its label says
// so.
enum class Overlay {
    None,
    HintNewModule,
    HintLink,
    AssistantOpen,
    DetailsCard,
    Notice,
};

// The switch has no default, so a compiler that checks enum switches can point out a state added
// without a label. The return after it is reached for a value outside the enum alone.
const char* nameOf(Overlay overlay)
{
    switch (overlay) {
    case Overlay::None:
        return "assistant closed";
    case Overlay::HintNewModule:
        return "hint for a new module";
    case Overlay::HintLink:
        return "hint for a link";
    case Overlay::AssistantOpen:
        return "assistant open";
    case Overlay::DetailsCard:
        return "details panel with a card";
    case Overlay::Notice:
        return "notice shown";
    }
    return "";
}

// One window size and dialplan to run the whole set of states on. The empty label does more than
// pick the page's add button: it also makes the test skip the details card and names the instance
// NewDialplan.
struct HitCase
{
    QSize window;
    // An empty label: a new dialplan made on the page, its start module alone with its "+".
    QString dialplan;
};

// SetUp opens the editor at the case's window size and leaves the canvas laid out and shifted. The
// test then calls enter() for a state and opaquePanels() for the rectangles that may rightly hide
// a tile in it, and asks the window which child it has at the remaining tile centres.
class EditorOverlayHit : public ShellTest, public testing::WithParamInterface<HitCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
        // The resize comes before the editor is opened, and the editor's own window size is read
        // later through canvas->window().
        app->resize(GetParam().window);
        processEvents();
        QString label = GetParam().dialplan;
        if (label.isEmpty()) {
            tapMenuLine(QStringLiteral("dialplans"));
            auto* add = find<QWidget>(QStringLiteral("addButton"));
            ASSERT_TRUE(add);
            QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
            // The click's result is awaited because the label is read from the selected dialplan
            // right after, and the optional must hold a value by then. From there on, a new
            // dialplan is opened by label like an existing one.
            ASSERT_TRUE(waitUntil(
                [&] { return container.get(dialplansSelectionControllerProvider).selectedDialplan().has_value(); }));
            label = container.get(dialplansSelectionControllerProvider).selectedDialplan()->label;
        }
        editor = openEditorFromDialplansPage(label);
        ASSERT_TRUE(editor);
        canvas = editor->canvas();
        ASSERT_TRUE(waitUntil([&] { return canvas->isVisible() && canvas->width() > 0; }));
        canvas->flushLayout();
        // The first view is made for the screen's width: here, a screen as wide as the window.
        const QList<ModulePtr> modules =
            container.get(dialplansSelectionControllerProvider).selectedDialplan()->modules;
        // dx is how much further right the first view stands for the window's width than for the
        // screen's. If the two transforms had dx 300 and 500, it would be -200 and the view would
        // move 200 pixels left; with equal widths it is 0.
        const double screenWidth = canvas->screen()->geometry().width();
        const double dx = ui::DialplanCanvas::initialTransform(modules, canvas->window()->width()).dx() -
                          ui::DialplanCanvas::initialTransform(modules, screenWidth).dx();
        // The translation is multiplied on the right, so it applies after the view's own scale and
        // moves the drawing by dx widget pixels whatever the zoom.
        canvas->setViewTransform(canvas->viewTransform() * QTransform::fromTranslate(dx, 0));
        processEvents();
        // The real notices from here on (the last state shows one).
        presenter = std::make_shared<ui::ToastPresenter>(app.get(), 60000);
        // Set last, so this presenter holds none of the notices raised while signing in or making
        // the dialplan, and the passes before Notice do not start with one of those.
        container.get(notificationPresenterProvider).set(presenter);
    }

    void TearDown() override
    {
        // TearDown also runs when an assertion ends SetUp early; the presenter may then be null
        // and was never given to the provider. Otherwise the provider lets go of it first, and it
        // is released before the base class tears down the shell it was built on.
        if (presenter)
            container.get(notificationPresenterProvider).set(nullptr);
        presenter.reset();
        ShellTest::TearDown();
    }

    // Expects the editor to have been reset and the assistant closed by the caller. The hint and
    // card states go through the reducer instead of clicks, so they do not depend on the hit
    // testing under test. A failed ASSERT here leaves this method alone, hence the caller's
    // ASSERT_NO_FATAL_FAILURE.
    void enter(Overlay overlay)
    {
        auto& states = container.get(dialplanEditorControllerProvider);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        const auto dialplan = selection.selectedDialplan();
        switch (overlay) {
        case Overlay::None:
            break;
        case Overlay::HintNewModule: {
            ModulePtr templ;
            // Title lines are passed over, and the !templ test keeps the first template found
            // instead of the last.
            for (ui::ModulesDrawerLine* line : editor->drawer()->lines())
                if (!line->isTitle() && !templ)
                    templ = line->templ();
            ASSERT_TRUE(templ);
            states.apply(DialplanEditorReducer::clickTemplate(states.get(), dialplan, templ), selection);
            break;
        }
        case Overlay::HintLink: {
            // front() on an empty list is undefined, so the list is checked first.
            ASSERT_FALSE(canvas->layout().addTiles().isEmpty());
            const DialplanAddModuleTile tile = canvas->layout().addTiles().front().tile;
            states.apply(DialplanEditorReducer::startLink(states.get(), tile.moduleName, tile.outputKey), selection);
            break;
        }
        case Overlay::AssistantOpen:
            container.get(velmiraControllerProvider).toggleOpen(true);
            break;
        case Overlay::DetailsCard: {
            ModulePtr module;
            // Takes the first module that is not the start. A new dialplan has none, and the
            // assertion below would fail there, so the test skips this state for it.
            for (const ModulePtr& m : dialplan->modules)
                if (m->moduleType() != QLatin1String("Start") && !module)
                    module = m;
            ASSERT_TRUE(module) << "a dialplan with a module besides its start";
            states.apply(DialplanEditorReducer::tapModule(states.get(), dialplan, module), selection);
            break;
        }
        case Overlay::Notice:
            // Needs the presenter already set in the provider. The wait matters to opaquePanels(),
            // which counts the notice once it is visible: a tile under a notice not yet counted
            // would be reported as a miss.
            NotificationUtils::displaySuccess(container);
            ASSERT_TRUE(presenter->current());
            ASSERT_TRUE(waitUntil([&] { return presenter->current()->isVisible(); }));
            break;
        }
        // Events and layout are settled here so that the caller reads tiles and panel rectangles
        // of the new state, not of the one before.
        processEvents();
        canvas->flushLayout();
    }

    // The panels whose whole rectangle is theirs by design, in window coordinates: a tile they
    // stand over is not seen. The hint overlay and the closed assistant are not among them.
    QList<QRect> opaquePanels()
    {
        QWidget* window = canvas->window();
        // Window coordinates, to match the points given to window->childAt().
        const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        QList<QRect> panels{inWindow(editor->drawer()), inWindow(editor->details())};
        auto* assistant = editor->findChild<ui::VelmiraContainer*>();
        // While closed, the assistant is left out on purpose: a tile behind the empty part of its
        // rectangle is then still probed and must reach the canvas.
        if (assistant && container.get(velmiraControllerProvider).get().isOpened)
            panels.append(inWindow(assistant));
        if (presenter->current() && presenter->current()->isVisible())
            panels.append(inWindow(presenter->current()));
        return panels;
    }

    // Null until the end of SetUp; opaquePanels() uses it unchecked, so it must be called after
    // that.
    std::shared_ptr<ui::ToastPresenter> presenter;
    // Editor and canvas are plain pointers found by SetUp; the fixture does not delete them.
    ui::DialplanEditor* editor = nullptr;
    ui::DialplanCanvas* canvas = nullptr;
};

TEST_P(EditorOverlayHit, EveryTileNoPanelCoversTakesThePointer)
{
    QWidget* window = canvas->window();
    const QString dialplan = GetParam().dialplan.isEmpty() ? QStringLiteral("new") : GetParam().dialplan;
    const bool startAlone = GetParam().dialplan.isEmpty();
    // The notice comes last: it stays up.
    for (Overlay overlay : {Overlay::None, Overlay::HintNewModule, Overlay::HintLink, Overlay::AssistantOpen,
                            Overlay::DetailsCard, Overlay::Notice}) {
        if (overlay == Overlay::DetailsCard && startAlone)
            continue;
        auto& states = container.get(dialplanEditorControllerProvider);
        // Each pass starts from a reset editor and a closed assistant, so a hint, card or open
        // panel of the pass before does not decide this one's result.
        states.apply(DialplanEditorReducer::reset(states.get()), container.get(dialplansSelectionControllerProvider));
        container.get(velmiraControllerProvider).toggleOpen(false);
        processEvents();
        // Taken after the reset and before enter(), so the comparison at the end of the pass
        // measures what the hint itself did to the view.
        const QTransform view = canvas->viewTransform();
        ASSERT_NO_FATAL_FAILURE(enter(overlay));
        const QString where = QStringLiteral("%1, %2x%3, %4")
                                  .arg(dialplan)
                                  .arg(window->width())
                                  .arg(window->height())
                                  .arg(QString::fromLatin1(nameOf(overlay)));
        const QList<QRect> panels = opaquePanels();
        int probed = 0;
        // A tile centre outside the canvas or inside an opaque panel is passed over and not
        // counted. A centre at 640,40 in the window, under the hint's rectangle but no panel, is
        // still probed, because the hint is not in the list.
        const auto probe = [&](const QRectF& tile, const QString& what) {
            const QPoint centre = canvas->toWidget(tile.center()).toPoint();
            if (!canvas->rect().contains(centre))
                return;
            const QPoint inWindow = canvas->mapTo(window, centre);
            if (std::any_of(panels.begin(), panels.end(), [&](const QRect& r) { return r.contains(inWindow); }))
                return;
            ++probed;
            QWidget* shown = window->childAt(inWindow);
            // childAt() gives null where the window has no child; isAncestorOf() is then false, so
            // the check fails and the message says "nothing". A child of the canvas counts as the
            // canvas.
            EXPECT_TRUE(shown == canvas || canvas->isAncestorOf(shown))
                << qPrintable(where) << ": " << qPrintable(what) << " at " << inWindow.x() << "," << inWindow.y()
                << " goes to " << (shown ? shown->metaObject()->className() : "nothing") << " "
                << (shown ? qPrintable(shown->objectName()) : "");
        };
        for (const auto& item : canvas->layout().modules())
            probe(item.tile, item.module->name);
        for (const auto& tile : canvas->layout().addTiles())
            probe(tile.rect, QStringLiteral("+ of ") + tile.tile.moduleName);
        // The start tile and its first "+" are always among them.
        EXPECT_GE(probed, 2) << qPrintable(where);
        if (overlay == Overlay::HintNewModule || overlay == Overlay::HintLink) {
            // The overlay still takes the pointer on its cancel button and its drag tile.
            auto* helper = editor->helper();
            ASSERT_TRUE(helper->isVisible()) << qPrintable(where);
            QWidget* cancel = helper->cancelButton();
            // childAt() returns the innermost widget, so a child of the button is accepted too.
            // The drag tile below must be hit itself.
            QWidget* atCancel = window->childAt(cancel->mapTo(window, cancel->rect().center()));
            EXPECT_TRUE(atCancel == cancel || cancel->isAncestorOf(atCancel)) << qPrintable(where);
            if (overlay == Overlay::HintNewModule) {
                QWidget* tile = helper->dragTile();
                EXPECT_EQ(window->childAt(tile->mapTo(window, tile->rect().center())), tile) << qPrintable(where);
            }
            EXPECT_LE(helper->y(), 16) << "at the top centre: " << qPrintable(where);
            // Beside what it draws, its rectangle is the canvas's.
            const QRegion outside = QRegion(helper->rect()) - helper->shownRegion();
            // The region splits into plain rectangles, each probed at its centre. A bar of 600x60
            // over a centred panel of 200x100 leaves two of 200x100, left and right of the panel.
            // Centres under the drawer or another opaque panel are passed over.
            for (const QRect& r : outside) {
                const QPoint inWindow = helper->mapTo(window, r.center());
                if (std::none_of(panels.begin(), panels.end(), [&](const QRect& p) { return p.contains(inWindow); })) {
                    EXPECT_EQ(window->childAt(inWindow), canvas) << qPrintable(where) << " beside the overlay";
                }
            }
            // Without an uncovered part the loop above would check nothing and still pass. This is
            // asked of the new module's hint, whose panel is narrower than its bar, and not of the
            // link's.
            if (overlay == Overlay::HintNewModule) {
                EXPECT_FALSE(outside.isEmpty()) << "the drag panel is narrower than the bar: " << qPrintable(where);
            }
            // The first view already leaves the overlay's room: the drawing does not jump.
            EXPECT_EQ(canvas->viewTransform(), view) << qPrintable(where);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditorOverlayHit,
    testing::Values(HitCase{{1280, 800}, QString()}, HitCase{{1280, 800}, QStringLiteral("Support")},
                    HitCase{{1920, 1080}, QString()}, HitCase{{1920, 1080}, QStringLiteral("Support")}),
    [](const testing::TestParamInfo<HitCase>& info) {
        // Test names must be unique and made of letters, digits and underscores. 1280 with an
        // empty label gives W1280NewDialplan, 1920 with Support gives W1920Support. The height is
        // not part of the name, so two cases differing in height alone would clash, as would a
        // label with a space be refused.
        return QStringLiteral("W%1%2")
            .arg(info.param.window.width())
            .arg(info.param.dialplan.isEmpty() ? QStringLiteral("NewDialplan") : info.param.dialplan)
            .toStdString();
    });

} // namespace
} // namespace halix::test
