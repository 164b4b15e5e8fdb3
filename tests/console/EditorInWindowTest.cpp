// The dialplan editor opened from the dialplans page inside the real main window: what it draws
// is where the pointer finds it, a drop on a drawn "+" links a new module, and the notices raised
// meanwhile show above the editor.
#include "shell/ShellFixture.h"

#include "components/Toasts.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/DialplanEditorHelperUI.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/VelmiraController.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "utils/dialplan/DialplanMatrixUtils.h"
#include "utils/dialplan/DialplanModuleLayout.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>

namespace halix::test {
namespace {

class EditorInWindow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        // The real toasts over the real window, as the console shows them.
        presenter = std::make_shared<ui::ToastPresenter>(app.get(), 60000);
        container.get(notificationPresenterProvider).set(presenter);
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
        editor = openEditorFromDialplansPage(QStringLiteral("Support"));
        ASSERT_TRUE(editor);
        canvas = editor->findChild<ui::DialplanCanvas*>();
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(waitUntil([&] { return canvas->isVisible() && canvas->width() > 0; }));
        canvas->flushLayout();
        // Panned, as the user would, so that the dialplan stands between the details panel
        // and the drawer.
        auto* panel = editor->findChild<QWidget*>(QStringLiteral("detailsPanel"));
        auto* drawer = editor->findChild<ui::ModulesDrawer*>();
        ASSERT_TRUE(panel && drawer);
        QRectF drawn;
        for (const auto& item : canvas->layout().modules())
            drawn |= item.tile;
        for (const auto& tile : canvas->layout().addTiles())
            drawn |= tile.rect;
        const QRectF shown(canvas->toWidget(drawn.topLeft()), canvas->toWidget(drawn.bottomRight()));
        const double left = canvas->mapFrom(editor, panel->geometry().topRight()).x();
        const double right = canvas->mapFrom(drawer->parentWidget(), drawer->geometry().topLeft()).x();
        const QPointF shift(QPointF((left + right) / 2, canvas->height() / 2.0) - shown.center());
        canvas->setViewTransform(canvas->viewTransform() * QTransform::fromTranslate(shift.x(), shift.y()));
        processEvents();
    }

    void TearDown() override
    {
        container.get(notificationPresenterProvider).set(nullptr);
        presenter.reset();
        ShellTest::TearDown();
    }

    QWidget* editorWindow() const { return canvas->window(); }

    // A point of the canvas, in canvas widget coordinates, that the canvas shows itself (no
    // panel or overlay above it).
    bool canvasShows(QPointF point) const
    {
        const QPoint inWindow = canvas->mapTo(editorWindow(), point.toPoint());
        return canvas->rect().contains(point.toPoint()) && editorWindow()->childAt(inWindow) == canvas;
    }

    // The dialplan holds one module more than `before`, and the module `from` leads to it.
    void expectOneModuleLinkedFrom(const QList<ModulePtr>& before, const QString& from)
    {
        const QList<ModulePtr> after = container.get(dialplansSelectionControllerProvider).selectedDialplan()->modules;
        ASSERT_EQ(after.size(), before.size() + 1);
        QString added;
        for (const ModulePtr& module : after)
            if (std::none_of(before.begin(), before.end(), [&](const ModulePtr& m) { return m->name == module->name; }))
                added = module->name;
        ASSERT_FALSE(added.isEmpty());
        for (const ModulePtr& module : after)
            if (module->name == from) {
                EXPECT_TRUE(QString::fromUtf8(json::dump(module->toJson()))
                                .contains(QLatin1Char('"') + added + QLatin1Char('"')))
                    << "the module of the + leads to the new one";
            }
    }

    std::shared_ptr<ui::ToastPresenter> presenter;
    ui::DialplanEditor* editor = nullptr;
    ui::DialplanCanvas* canvas = nullptr;
};

TEST_F(EditorInWindow, ModulesAndAddTilesAreDrawnWhereThePointerFindsThem)
{
    const QPoint offset = canvas->mapTo(editorWindow(), QPoint(0, 0));
    ASSERT_GT(offset.y(), 0) << "the canvas starts below the editor's title bar";
    // The canvas painted alone has no offset to get wrong: the window must show the same pixels.
    const QImage alone = canvas->grab().toImage();
    const QImage inWindow = editorWindow()->grab().toImage();
    const QRgb background = QColor::fromRgba(kColorCanvas).rgba();

    int probed = 0;
    // A module is probed on its coloured border, left of its icon; a "+" on its centre.
    const auto probe = [&](QPointF canvasPoint, DialplanEditorLayout::HitKind kind, const QString& what) {
        const QPointF centre = canvas->toWidget(canvasPoint);
        if (!canvasShows(centre))
            return;
        ++probed;
        EXPECT_EQ(canvas->layout().hitAt(canvas->toCanvas(centre)).kind, kind) << qPrintable(what);
        EXPECT_NE(alone.pixel(centre.toPoint()), background) << qPrintable(what) << " is drawn";
        EXPECT_EQ(inWindow.pixel(centre.toPoint() + offset), alone.pixel(centre.toPoint()))
            << qPrintable(what) << " at " << centre.x() << "," << centre.y();
    };
    for (const auto& item : canvas->layout().modules())
        probe(QPointF(item.tile.left() + 8, item.tile.center().y()), DialplanEditorLayout::HitKind::Module,
              item.module->name);
    for (const auto& tile : canvas->layout().addTiles())
        probe(tile.rect.center(), DialplanEditorLayout::HitKind::AddTile,
              QStringLiteral("+ of ") + tile.tile.moduleName);
    EXPECT_GE(probed, 3);
}

TEST_F(EditorInWindow, ADropOnTheDrawnPlusAddsALinkedModuleAndTheNoticeShowsAboveTheEditor)
{
    auto& selection = container.get(dialplansSelectionControllerProvider);
    const QList<ModulePtr> before = selection.selectedDialplan()->modules;
    // The first "+" the window shows where the canvas alone draws it.
    const QImage alone = canvas->grab().toImage();
    const QImage inWindow = editorWindow()->grab().toImage();
    std::optional<DialplanAddModuleTile> target;
    QPoint windowPoint;
    for (const auto& tile : canvas->layout().addTiles()) {
        const QPoint centre = canvas->toWidget(tile.rect.center()).toPoint();
        const QPoint shown = canvas->mapTo(editorWindow(), centre);
        if (canvasShows(centre) && alone.pixel(centre) != QColor::fromRgba(kColorCanvas).rgba() &&
            inWindow.pixel(shown) == alone.pixel(centre)) {
            target = tile.tile;
            windowPoint = shown;
            break;
        }
    }
    ASSERT_TRUE(target);

    // The drawer's drag of a hang-up module, delivered to whatever widget the window has there.
    auto* drawer = editor->findChild<ui::ModulesDrawer*>();
    ASSERT_TRUE(drawer);
    ui::ModulesDrawerLine* line = nullptr;
    for (ui::ModulesDrawerLine* candidate : drawer->lines())
        if (!candidate->isTitle() && candidate->templ()->moduleType() == QLatin1String("Hangup"))
            line = candidate;
    ASSERT_TRUE(line);
    const ModulePtr named = drawer->startTemplateDrag(line->templ());
    ASSERT_TRUE(named);
    // The drag belongs to the drawer's line, which may go with the drop.
    QPointer<QDrag> drag = drawer->makeDrag(line, named, QPoint(20, 20));
    QMimeData* mime = drag->mimeData();
    QWidget* receiver = editorWindow()->childAt(windowPoint);
    ASSERT_EQ(receiver, canvas);
    const QPointF local = receiver->mapFrom(editorWindow(), windowPoint);
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    QDragMoveEvent move(local.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    QDropEvent drop(local, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    drawer->endTemplateDrag();
    delete drag.data();
    processEvents();

    ASSERT_NO_FATAL_FAILURE(expectOneModuleLinkedFrom(before, target->moduleName));

    // The notice of the new module stands on the editor, above everything it holds.
    ui::Toast* toast = presenter->current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->window(), editorWindow());
    ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); }));
    const QPoint inside = toast->mapTo(editorWindow(), QPoint(6, toast->height() / 2));
    const QRgb withToast = editorWindow()->grab().toImage().pixel(inside);
    toast->hide();
    const QRgb withoutToast = editorWindow()->grab().toImage().pixel(inside);
    toast->show();
    EXPECT_NE(withToast, withoutToast) << "the notice is seen";
    EXPECT_LT(qRed(withToast), qGreen(withToast)) << "in the success colour";

    // Closing the editor takes the notice to the main window.
    editorWindow()->close();
    processEvents();
    ASSERT_TRUE(presenter->current());
    EXPECT_EQ(presenter->current()->window(), app.get());
    EXPECT_TRUE(presenter->current()->isVisible());
}

// A wait standing three rows above the hang-up, unlinked, as in a dialplan whose modules stand
// three rows apart: its "+" would fall on the hang-up. The window shows the hang-up's icon, and
// a click there opens the hang-up instead of waiting for a target for the wait.
TEST_F(EditorInWindow, AClickOnAModuleWhereAPlusWouldStandReachesTheModule)
{
    auto& selection = container.get(dialplansSelectionControllerProvider);
    auto& states = container.get(dialplanEditorControllerProvider);
    QWidget* window = editorWindow();
    const auto hangUp = [&]() -> const DialplanEditorLayout::ModuleItem& {
        for (const auto& item : canvas->layout().modules())
            if (item.module->moduleType() == QLatin1String("Hangup"))
                return item;
        return canvas->layout().modules().front();
    };
    ASSERT_EQ(hangUp().module->moduleType(), QStringLiteral("Hangup"));
    const QRectF tile = hangUp().tile;
    // The module's colour left of its icon, and its icon's centre.
    const QList<QPointF> probes{QPointF(tile.left() + 8, tile.center().y()), tile.center()};
    const auto shown = [&] {
        const QImage image = window->grab().toImage();
        QList<QRgb> out;
        for (QPointF p : probes)
            out.append(image.pixel(canvas->mapTo(window, canvas->toWidget(p).toPoint())));
        return out;
    };
    const QList<QRgb> alone = shown();

    const ModulePtr above =
        std::make_shared<WaitModule>(QStringLiteral("Module5"), tile.left() / 64, tile.top() / 64 - 3);
    selection.addModule(above);
    processEvents();
    canvas->flushLayout();
    canvas->update();
    processEvents();
    ASSERT_EQ(canvas->layout().modules().size(), 6);
    ASSERT_EQ(DialplanModuleLayout::getAddModuleTiles(*above).size(), 1);
    EXPECT_EQ(DialplanMatrixUtils::cellAt(DialplanModuleLayout::getAddModuleTiles(*above)[0].x,
                                          DialplanModuleLayout::getAddModuleTiles(*above)[0].y),
              DialplanMatrixUtils::moduleCell(*hangUp().module))
        << "the wait's output points at the hang-up";
    EXPECT_EQ(shown(), alone) << "the hang-up is seen whole";

    const QPoint at = canvas->toWidget(tile.center()).toPoint();
    ASSERT_TRUE(canvasShows(at));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, canvas->mapTo(window, at));
    processEvents();
    const auto detail = DialplanEditorStateList::getState<ModuleDetailDES>(states.get());
    ASSERT_TRUE(detail) << "the hang-up's panel opens";
    EXPECT_EQ(detail->module->name, hangUp().module->name);
    EXPECT_FALSE(DialplanEditorStateList::getState<SelectBoundModuleDES>(states.get()));

    // The next click on another module links nothing to it.
    const QPoint first = canvas->toWidget(canvas->layout().modules()[1].tile.center()).toPoint();
    ASSERT_TRUE(canvasShows(first));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, canvas->mapTo(window, first));
    processEvents();
    const QList<ModulePtr> after = selection.selectedDialplan()->modules;
    ASSERT_EQ(after.back()->name, QStringLiteral("Module5"));
    EXPECT_FALSE(after.back()->hasNext(canvas->layout().modules()[1].module->name));
    EXPECT_EQ(after.back()->toJson(), above->toJson());
}

// Picking a drawer entry leaves the canvas where the user put it, even with modules under the
// hint overlay: a click on the "+" seen before the pick lands on that "+" and takes the module.
TEST_F(EditorInWindow, PickingAnEntryKeepsTheViewAndTheSeenPlusTakesTheModule)
{
    auto& selection = container.get(dialplansSelectionControllerProvider);
    QWidget* window = editorWindow();
    window->resize(1280, 800);
    processEvents();
    // Scrolled down to the "+" at the foot of the dialplan, as the user would to reach it: the
    // module above it stands under the top centre, where the overlay comes.
    ASSERT_TRUE(canvas->startTileInView());
    ASSERT_FALSE(canvas->layout().addTiles().isEmpty());
    const DialplanAddModuleTile target = canvas->layout().addTiles().front().tile;
    const QPointF plusAt = canvas->toWidget(canvas->layout().addTiles().front().rect.center());
    // Between the details panel and the drawer.
    const double left = canvas->mapFrom(editor, editor->details()->geometry().topRight()).x();
    const double right = canvas->mapFrom(editor, editor->drawer()->geometry().topLeft()).x();
    canvas->setViewTransform(canvas->viewTransform() *
                             QTransform::fromTranslate((left + right) / 2 - plusAt.x(), 300 - plusAt.y()));
    processEvents();
    canvas->flushLayout();
    const QPoint at = canvas->toWidget(canvas->layout().addTiles().front().rect.center()).toPoint();
    ASSERT_TRUE(canvasShows(at));
    const QPoint plus = canvas->mapTo(window, at);
    const QList<ModulePtr> before = selection.selectedDialplan()->modules;
    const QTransform view = canvas->viewTransform();
    QList<QRect> tiles;
    for (const auto& item : canvas->layout().modules())
        tiles.append(
            QRect(canvas->mapTo(editor, canvas->toWidget(item.tile.topLeft()).toPoint()), item.tile.size().toSize()));

    ui::ModulesDrawerLine* line = nullptr;
    for (ui::ModulesDrawerLine* candidate : editor->drawer()->lines())
        if (!candidate->isTitle() && !line)
            line = candidate;
    ASSERT_TRUE(line && line->isVisible());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, line->mapTo(window, line->rect().center()));
    processEvents();
    ASSERT_EQ(editor->helper()->shownKind(), QStringLiteral("new"));
    const QRegion overlay = editor->helper()->shownRegion().translated(editor->helper()->pos());
    ASSERT_TRUE(std::any_of(tiles.begin(), tiles.end(), [&](const QRect& tile) { return overlay.intersects(tile); }))
        << "a module lies under the overlay";
    EXPECT_EQ(canvas->viewTransform(), view)
        << "the canvas stays where it was, not moved by " << canvas->viewTransform().dy() - view.dy() << " px";

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, plus);
    processEvents();
    ASSERT_NO_FATAL_FAILURE(expectOneModuleLinkedFrom(before, target.moduleName))
        << "the click on the + seen before the pick placed the module";
}

// At the widths of common screens, the hint overlay (bar, and panel of a new module) leaves the
// start tile to the canvas at the first view, which already keeps the overlay's room: the canvas
// does not move when the overlay comes. It stays at the top centre of the editor, with its lines
// whole.
TEST_F(EditorInWindow, HintOverlayLeavesTheStartTileSeen)
{
    auto& states = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    auto* helper = editor->helper();
    auto* drawer = editor->findChild<ui::ModulesDrawer*>();
    ASSERT_TRUE(drawer);
    ModulePtr templ;
    for (ui::ModulesDrawerLine* line : drawer->lines())
        if (!line->isTitle() && !templ)
            templ = line->templ();
    ASSERT_TRUE(templ);
    ASSERT_FALSE(canvas->layout().addTiles().isEmpty());
    const DialplanAddModuleTile output = canvas->layout().addTiles().front().tile;

    for (int width : {1920, 1280}) {
        editorWindow()->resize(width, 800);
        processEvents();
        ASSERT_EQ(editor->width(), width);
        ASSERT_TRUE(canvas->startTileInView());
        canvas->setViewTransform(editor->firstView(width));
        for (bool newModule : {false, true}) {
            states.apply(DialplanEditorReducer::cancelSelection(states.get()), selection);
            const QTransform before = canvas->viewTransform();
            states.apply(newModule
                             ? DialplanEditorReducer::clickTemplate(states.get(), selection.selectedDialplan(), templ)
                             : DialplanEditorReducer::startLink(states.get(), output.moduleName, output.outputKey),
                         selection);
            processEvents();
            EXPECT_EQ(canvas->viewTransform(), before) << "the canvas stays at width " << width;
            const QString where = QStringLiteral("width %1, %2, start at %3")
                                      .arg(width)
                                      .arg(helper->shownKind())
                                      .arg(canvas->startTileInView()->left());
            ASSERT_TRUE(helper->isVisible()) << qPrintable(where);
            const QRectF start = *canvas->startTileInView();
            ASSERT_TRUE(canvas->rect().contains(start.toRect())) << qPrintable(where);
            const QRect overlay(canvas->mapFromGlobal(helper->mapToGlobal(QPoint(0, 0))), helper->size());
            EXPECT_FALSE(overlay.intersects(start.toAlignedRect())) << qPrintable(where);
            // What the window shows at the tile is not the overlay (the assistant's bubble
            // may hang over its top at narrow widths).
            for (QPointF p : {start.center(), start.topLeft() + QPointF(2, 2), start.bottomRight() - QPointF(2, 2)}) {
                QWidget* shown = editorWindow()->childAt(canvas->mapTo(editorWindow(), p.toPoint()));
                EXPECT_FALSE(shown == helper || helper->isAncestorOf(shown)) << qPrintable(where);
            }
            EXPECT_TRUE(editor->rect().contains(helper->geometry())) << qPrintable(where);
            // At the top centre, clear of the drawer.
            EXPECT_LE(helper->y(), 16) << "at the top: " << qPrintable(where);
            EXPECT_LT(std::abs(helper->geometry().center().x() - width / 2), 2) << qPrintable(where);
            EXPECT_FALSE(helper->geometry().intersects(drawer->geometry())) << qPrintable(where);
            for (QLabel* line : helper->findChildren<QLabel*>()) {
                if (line->text() == helper->firstLine() || line->text() == helper->secondLine()) {
                    EXPECT_LT(line->height(), 2 * line->fontMetrics().lineSpacing())
                        << "whole lines: " << qPrintable(where + QStringLiteral(", ") + line->text());
                }
            }
        }
    }
    states.apply(DialplanEditorReducer::cancelSelection(states.get()), selection);
}

// Closed, the assistant takes clicks on its bubble and avatar only: the rest of its width, over
// the top of the canvas, is the canvas's. Open, its whole panel is its own.
TEST_F(EditorInWindow, TheClosedAssistantLeavesTheCanvasBesideItsBubble)
{
    editorWindow()->resize(1920, 800);
    processEvents();
    auto* assistant = editor->findChild<ui::VelmiraContainer*>();
    ASSERT_TRUE(assistant);
    const auto shownAt = [&](QPoint inAssistant) {
        return editorWindow()->childAt(assistant->mapTo(editorWindow(), inAssistant));
    };
    const auto isAssistant = [&](QWidget* w) { return w == assistant || assistant->isAncestorOf(w); };
    ui::VelmiraAvatarButton* avatar = assistant->bubble()->avatar();
    const QPoint onAvatar = avatar->mapTo(assistant, avatar->rect().center());
    const QPoint besideTheBubble(24, avatar->mapTo(assistant, QPoint(0, 0)).y() + 8);
    ASSERT_FALSE(assistant->bubble()->shownRegion().contains(assistant->bubble()->mapFrom(assistant, besideTheBubble)));
    EXPECT_EQ(shownAt(onAvatar), avatar);
    EXPECT_EQ(shownAt(besideTheBubble), canvas);

    container.get(velmiraControllerProvider).toggleOpen(true);
    processEvents();
    EXPECT_TRUE(isAssistant(shownAt(besideTheBubble))) << "the open panel";
    container.get(velmiraControllerProvider).toggleOpen(false);
    processEvents();
    EXPECT_EQ(shownAt(besideTheBubble), canvas);
    // Closing changed the speech box's text: the mask follows its new size.
    ui::VelmiraBubble* bubble = assistant->bubble();
    EXPECT_EQ(assistant->mask(), bubble->shownRegion().translated(bubble->mapTo(assistant, QPoint(0, 0))));
    EXPECT_TRUE(isAssistant(shownAt(onAvatar)));
}

} // namespace
} // namespace halix::test
