// The console on a real X display, driven by xdotool as a user drives it: sign in, add a
// dialplan and open it in the editor, then drag modules from the drawer and on the canvas onto
// the "+" under Start; save, and read the document the operator service received. Run under
// xvfb-run (see tests/CMakeLists.txt).
#include "shell/ShellFixture.h"

#include "components/OrvoDialog.h"
#include "components/TableCellDelegate.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanValueRef.h"
#include "utils/dialplan/DialplanMatrixUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTableView>

namespace halix::test {
namespace {

class DesktopScenario : public ShellTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        ShellTest::SetUp();
    }

    // Runs xdotool with `args` while the event loop turns, so that the window answers it.
    ::testing::AssertionResult xdotool(const QStringList& args, int timeoutMs = 20000)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("xdotool"), args);
        if (!process.waitForStarted(5000))
            return ::testing::AssertionFailure() << "xdotool does not start";
        const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
        if (!ended) {
            process.kill();
            process.waitForFinished(2000);
            return ::testing::AssertionFailure()
                   << "xdotool " << qPrintable(args.join(QLatin1Char(' '))) << " did not end";
        }
        processEvents();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return ::testing::AssertionFailure() << "xdotool failed: " << process.readAll().toStdString();
        return ::testing::AssertionSuccess();
    }

    static QStringList moveTo(QPoint global)
    {
        return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
    }

    ::testing::AssertionResult click(QWidget* widget, QPoint local)
    {
        QStringList args = moveTo(widget->mapToGlobal(local));
        args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("click") << QStringLiteral("1");
        return xdotool(args);
    }
    ::testing::AssertionResult click(QWidget* widget) { return click(widget, widget->rect().center()); }

    ::testing::AssertionResult typeInto(QWidget* field, const QString& text)
    {
        if (auto r = click(field); !r)
            return r;
        return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                        QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // Press, 25 moves 40 ms apart, release: a drag that Qt's drag and drop follows.
    ::testing::AssertionResult drag(QPoint from, QPoint to)
    {
        QStringList args = moveTo(from);
        args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown") << QStringLiteral("1");
        constexpr int kSteps = 25;
        for (int i = 1; i <= kSteps; ++i) {
            const QPoint at = from + (to - from) * i / kSteps;
            args << QStringLiteral("sleep") << QStringLiteral("0.04") << moveTo(at);
        }
        args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
        return xdotool(args);
    }

    QLineEdit* lineEdit(const char* field) const
    {
        auto* box = find<QWidget>(QString::fromLatin1(field));
        return box ? box->findChild<QLineEdit*>() : nullptr;
    }

    // Signs in, adds a dialplan on the dialplans page and opens it in the editor.
    struct OpenEditor
    {
        ui::OrvoDialog* dialog = nullptr;
        ui::DialplanEditor* editor = nullptr;
        Dialplan added;
    };
    void openNewDialplan(OpenEditor& out)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        app->move(0, 0);
        app->resize(1280, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        app->activateWindow();
        processEvents();

        // Sign in.
        for (const auto& [field, text] :
             {std::pair{"domainField", sample::kDomain}, std::pair{"userField", sample::kSiteUser},
              std::pair{"passwordField", sample::kSitePassword}}) {
            QLineEdit* edit = lineEdit(field);
            ASSERT_TRUE(edit) << field;
            ASSERT_TRUE(typeInto(edit, QString::fromLatin1(text)));
            ASSERT_TRUE(waitUntil([&] { return edit->text() == QString::fromLatin1(text); })) << field;
        }
        ASSERT_TRUE(click(find<QWidget>(QStringLiteral("signInButton"))));
        ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }))
            << console.all().right(2000).toStdString();

        // Add a dialplan on the dialplans page and open it.
        // The menu lists the site's pages once its options arrived, which a slow build shows later.
        ui::MenuPageLine* dialplansLine = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (ui::MenuPageLine* line : menu()->lines())
                if (line->page()->title() == QLatin1String("dialplans"))
                    dialplansLine = line;
            return dialplansLine != nullptr;
        }));
        ASSERT_TRUE(click(dialplansLine));
        ASSERT_TRUE(waitUntil([&] { return app->pageWidget() && app->pageWidget()->findChild<QTableView*>(); }));
        auto& selection = container.get(dialplansSelectionControllerProvider);
        ASSERT_TRUE(click(find<QWidget>(QStringLiteral("addButton"))));
        ASSERT_TRUE(waitUntil([&] { return selection.selectedDialplan().has_value(); }));
        const Dialplan added = *selection.selectedDialplan();
        ASSERT_EQ(added.modules.size(), 1);

        auto* table = app->pageWidget()->findChild<QTableView*>();
        QRect action;
        ASSERT_TRUE(waitUntil([&] {
            const QAbstractItemModel* model = table->model();
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->index(row, 0).data().toString() == added.label) {
                    table->scrollTo(model->index(row, 0));
                    action = ui::TableCellDelegate::actionRects(
                        table->visualRect(model->index(row, model->columnCount() - 1)), 1)[0];
                }
            return !action.isEmpty();
        }));
        ASSERT_TRUE(click(table->viewport(), action.center()));
        ui::OrvoDialog* dialog = nullptr;
        ui::DialplanEditor* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (ui::OrvoDialog* d : app->findChildren<ui::OrvoDialog*>())
                if (d->isVisible() && (editor = d->findChild<ui::DialplanEditor*>()))
                    dialog = d;
            return dialog != nullptr;
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ui::DialplanCanvas* canvas = editor->canvas();
        ASSERT_TRUE(waitUntil([&] { return canvas->isVisible() && canvas->width() > 0; }));
        canvas->flushLayout();
        processEvents(10);

        out = {dialog, editor, added};
    }

    // A hang-up module of the drawer, and the point to grab it by.
    QPoint hangupInDrawer(ui::DialplanEditor* editor)
    {
        ui::ModulesDrawerLine* hangup = nullptr;
        for (ui::ModulesDrawerLine* line : editor->drawer()->lines())
            if (!line->isTitle() && line->templ()->moduleType() == QLatin1String("Hangup"))
                hangup = line;
        EXPECT_TRUE(hangup);
        if (!hangup)
            return {};
        EXPECT_FALSE(hangup->visibleRegion().isEmpty()) << "the drawer shows the hang-up module";
        return hangup->mapToGlobal(QPoint(std::min(40, hangup->width() / 2), hangup->height() / 2));
    }

    // The centre of a grid cell on the screen; the canvas, not a panel over it, takes the pointer there.
    static QPoint onScreen(ui::DialplanCanvas* canvas, DialplanCell cell)
    {
        const QPoint global =
            canvas->mapToGlobal(canvas->toWidget(QPointF(cell.x() * 64 + 32.0, cell.y() * 64 + 32.0)).toPoint());
        EXPECT_EQ(QApplication::widgetAt(global), canvas) << "cell " << cell.x() << "," << cell.y();
        return global;
    }
};

TEST_F(DesktopScenario, ADrawerModuleDroppedOnThePlusUnderStartIsSaved)
{
    OpenEditor opened;
    ASSERT_NO_FATAL_FAILURE(openNewDialplan(opened));
    ui::OrvoDialog* dialog = opened.dialog;
    ui::DialplanCanvas* canvas = opened.editor->canvas();
    const Dialplan added = opened.added;
    const QString startName = added.modules.front()->name;
    auto& selection = container.get(dialplansSelectionControllerProvider);

    // The "+" under Start, and a hang-up module in the drawer.
    std::optional<QPoint> plus;
    for (const auto& tile : canvas->layout().addTiles())
        if (tile.tile.moduleName == startName)
            plus = canvas->mapToGlobal(canvas->toWidget(tile.rect.center()).toPoint());
    ASSERT_TRUE(plus) << "the start module's \"+\"";
    const QPoint grab = hangupInDrawer(opened.editor);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(drag(grab, *plus));
    ASSERT_TRUE(waitUntil([&] { return selection.selectedDialplan()->modules.size() == 2; }))
        << "the drop under Start added no module";

    // Close the editor, save.
    // A closed editor is deleted.
    const QPointer<ui::OrvoDialog> closing = dialog;
    ASSERT_TRUE(click(dialog->closeButton()));
    ASSERT_TRUE(waitUntil([&] { return !closing || !closing->isVisible(); }));
    FakeSite& site = server.site(QString::fromLatin1(sample::kSiteSandbox));
    const int savesBefore = site.saveCount;
    ASSERT_TRUE(click(find<QWidget>(QStringLiteral("saveButton"))));
    ASSERT_TRUE(waitUntil([&] { return site.saveCount == savesBefore + 1; })) << "the save reached the operator";

    // The saved document holds the new dialplan: Start leads to a hang-up module below it.
    const json::Json saved = json::Json::parse(site.config.toStdString());
    const json::Json* plan = nullptr;
    for (const json::Json& candidate : saved.at("dialPlans").at("AllDialPlans"))
        if (candidate.value("name", std::string()) == added.name.toStdString())
            plan = &candidate;
    ASSERT_TRUE(plan) << "the new dialplan was saved";
    const json::Json& modules = plan->at("modules");
    ASSERT_EQ(modules.size(), 2u) << modules.dump();
    const json::Json& startModule = modules.at(0);
    const json::Json& newModule = modules.at(1);
    EXPECT_EQ(startModule.value("ModuleType", std::string()), "Start");
    EXPECT_EQ(newModule.value("ModuleType", std::string()), "Hangup");
    EXPECT_EQ(startModule.value("StartWith", std::string()), newModule.value("name", std::string("?")));
    EXPECT_EQ(newModule.value("xPos", 0.0), startModule.value("xPos", -1.0)) << "in the start's column";
    EXPECT_GT(newModule.value("yPos", 0.0), startModule.value("yPos", 0.0)) << "below Start";
}

// A module dropped beside Start withholds the start's "+"; dragged on the canvas onto the place
// of that "+", it lands there and Start leads to it.
TEST_F(DesktopScenario, AModuleMovedOnTheCanvasOntoThePlusUnderStartIsLinked)
{
    OpenEditor opened;
    ASSERT_NO_FATAL_FAILURE(openNewDialplan(opened));
    ui::DialplanCanvas* canvas = opened.editor->canvas();
    auto& selection = container.get(dialplansSelectionControllerProvider);
    // The editor lays a new dialplan out as it opens it.
    const ModulePtr start = selection.selectedDialplan()->modules.front();
    const DialplanCell startCell = DialplanMatrixUtils::moduleCell(*start);
    const DialplanCell plus = startCell + DialplanCell(0, 3);
    ASSERT_GE(canvas->layout().addTileAt(plus), 0) << "the start's \"+\"";

    // A hang-up module from the drawer, below and to the right of the "+".
    const QPoint grab = hangupInDrawer(opened.editor);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(drag(grab, onScreen(canvas, startCell + DialplanCell(4, 7))));
    ASSERT_TRUE(waitUntil([&] { return selection.selectedDialplan()->modules.size() == 2; }))
        << "the drop added no module";
    const QString name = selection.selectedDialplan()->modules.back()->name;
    const auto cellOf = [&] {
        DialplanValueRef ref(selection.selectedDialplan());
        return DialplanMatrixUtils::moduleCell(*DialplanModuleUtils::findModule(ref, name));
    };

    // Moved by its icon next to the "+", which is then withheld.
    const DialplanCell beside = startCell + DialplanCell(2, 4);
    ASSERT_TRUE(drag(onScreen(canvas, cellOf()), onScreen(canvas, beside)));
    ASSERT_TRUE(waitUntil([&] { return !canvas->isDragging() && cellOf() == beside; }))
        << cellOf().x() << "," << cellOf().y();
    canvas->flushLayout();
    ASSERT_LT(canvas->layout().addTileAt(plus), 0) << "the \"+\" is withheld beside the module";

    // Moved smoothly onto the place of the "+".
    ASSERT_TRUE(drag(onScreen(canvas, beside), onScreen(canvas, plus)));
    ASSERT_TRUE(waitUntil([&] { return !canvas->isDragging(); }));
    EXPECT_EQ(cellOf(), plus) << cellOf().x() << "," << cellOf().y();
    DialplanValueRef ref(selection.selectedDialplan());
    EXPECT_TRUE(DialplanModuleUtils::findModule(ref, start->name)->hasNext(name)) << "Start leads to the module";
}

} // namespace
} // namespace halix::test
