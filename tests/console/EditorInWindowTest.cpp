// The dialplan editor opened from the dialplans page inside the real main window: what it draws
// is where the pointer finds it, a drop on a drawn "+" links a new module, and the notices raised
// meanwhile show above the editor.
#include "shell/ShellFixture.h"

#include "components/Toasts.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/selection/site/DialplansSelectionController.h"

#include <QDrag>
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

    const QList<ModulePtr> after = selection.selectedDialplan()->modules;
    ASSERT_EQ(after.size(), before.size() + 1);
    QString added;
    for (const ModulePtr& module : after)
        if (std::none_of(before.begin(), before.end(), [&](const ModulePtr& m) { return m->name == module->name; }))
            added = module->name;
    ASSERT_FALSE(added.isEmpty());
    for (const ModulePtr& module : after)
        if (module->name == target->moduleName) {
            EXPECT_TRUE(
                QString::fromUtf8(json::dump(module->toJson())).contains(QLatin1Char('"') + added + QLatin1Char('"')))
                << "the module of the + leads to the new one";
        }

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

} // namespace
} // namespace halix::test
