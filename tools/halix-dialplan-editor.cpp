// halix-dialplan-editor [FILE] [--dialplan NAME] [--crowded N] [--screenshot OUT] [--zoom Z] [--pending-link]
//                       [--lang CODE] [--size WxH] [--open MODULE[:PAGE]] [--filter TEXT] [--path-cell X,Y]
//                       [--pick-link] [--dragging MODULE] [--pending-module TYPE] [--print]
//
// Opens the dialplan editor with no server: on a dialplan read from FILE (a dialplan, a dialplan list
// {"AllDialPlans": [...]} or a site document), on a crowded generated dialplan of about N modules, or on a small
// sample. With --screenshot, paints the editor into OUT (PNG) and quits.
//
// --open shows a module's details (clicked), at a page; --filter types into the modules drawer's search;
// --path-cell opens the path view of a cell, --pick-link picks its first link by a click; --dragging shows the
// unavailable cells as while MODULE is dragged. --pending-module picks the drawer's module of that type (its
// default label, e.g. "wait"), as a click in the drawer does, so it waits to be placed. --print writes, once the window
// is shown, the screen centre of every module tile ("tile NAME X Y"), "+" tile ("plus MODULE OUTPUT X Y") and drawer
// square ("line TYPE X Y"), the cells crossed by paths ("path COLUMN ROW LINKS"), then "ready", and after every change
// of the dialplan a line "dialplan" followed by its JSON.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTimer>

#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/ModulesDrawer.h"
#include "components/dialplan/ModulesDrawerLine.h"

#include "CrowdedDialplan.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditor.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "controllers/AccountConfigController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "i18n/Translation.h"
#include "models/AccountConfig.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <cstdio>

using namespace halix;

namespace {

// Returns the exit status for a wrong command line, so main can print the help and leave in one
// statement. Unreadable input or an unknown name exits with 1 instead.
int usage()
{
    std::fputs("usage: halix-dialplan-editor [FILE] [--dialplan NAME] [--crowded N] [--screenshot OUT] [--zoom Z] "
               "[--pending-link] [--lang CODE] [--size WxH] [--open MODULE[:PAGE]] [--filter TEXT] "
               "[--path-cell X,Y] [--pick-link] [--dragging MODULE] [--pending-module TYPE] [--print]\n",
               stderr);
    return 2;
}

// Returns an empty list on failure, with the reason in *error. A document that parses but holds no
// dialplans also comes back empty, and main refuses it in the same way.
QList<Dialplan> readDialplans(const QString& file, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return {};
    }
    try {
        const json::Json doc = json::Json::parse(in.readAll().toStdString());
        // The wrapping keys are tried from the outside in: a site document holds the list under
        // "dialPlans", a bare list has "AllDialPlans" at the top, and anything else is read as one
        // dialplan.
        if (doc.contains("dialPlans"))
            return Dialplans::fromJson(doc["dialPlans"]).allDialPlans;
        if (doc.contains("AllDialPlans"))
            return Dialplans::fromJson(doc).allDialPlans;
        return {Dialplan::fromJson(doc)};
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return {};
    }
}

// Used when neither a file nor a positive --crowded count is given.
Dialplan sample()
{
    Dialplan d;
    d.name = QStringLiteral("DialPlan1");
    d.label = QStringLiteral("Sample");
    d.modules = bench::crowdedDialplan(3, 3);
    return d;
}

// Returns the first module of that name, or null if there is none; null entries in the list are
// skipped. Callers have to check the result before using it.
ModulePtr findModule(const Dialplan& dialplan, const QString& name)
{
    for (const ModulePtr& m : dialplan.modules)
        if (m && m->name == name)
            return m;
    return nullptr;
}

// The screen centres of the tiles, "+" tiles and drawer squares, for scripted mouse events.
void printTargets(ui::DialplanEditor& editor)
{
    ui::DialplanCanvas* canvas = editor.canvas();
    // Two steps are needed: toWidget takes the scene point to canvas coordinates, and mapToGlobal
    // then adds the canvas's position on the screen.
    auto screen = [&](QPointF scene) { return canvas->mapToGlobal(canvas->toWidget(scene).toPoint()); };
    for (const auto& item : canvas->layout().modules()) {
        const QPoint p = screen(item.tile.center());
        std::printf("tile %s %d %d\n", qPrintable(item.module->name), p.x(), p.y());
    }
    for (const auto& add : canvas->layout().addTiles()) {
        const QPoint p = screen(add.rect.center());
        std::printf("plus %s %s %d %d\n", qPrintable(add.tile.moduleName), qPrintable(add.tile.outputKey), p.x(),
                    p.y());
    }
    for (const auto& cell : canvas->layout().pathCells())
        std::printf("path %d %d %lld\n", cell.cell.x(), cell.cell.y(), static_cast<long long>(cell.links.size()));
    // Lines without a template or not currently visible are left out, since a scripted click could
    // not hit them.
    for (ui::ModulesDrawerLine* line : editor.drawer()->lines())
        if (line->templ() && line->isVisible()) {
            const QPoint p = line->mapToGlobal(line->squareRect().center());
            std::printf("line %s %d %d\n", qPrintable(line->templ()->moduleType()), p.x(), p.y());
        }
    // Printed after all the targets, so a reading script knows the list is complete. The flush
    // matters when stdout is a pipe, where the text would otherwise stay in the buffer.
    std::puts("ready");
    std::fflush(stdout);
}

} // namespace

// Runs in a fixed order: parse the options, choose a dialplan, put it into the state container,
// build the editor on that container, then add the requested views as editor states. Printing and
// the screenshot wait on timers that fire once the event loop runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString file, name, screenshot, lang = QStringLiteral("en"), openModule, filter, dragging, pendingModule;
    int crowded = 0;
    double zoom = 1;
    bool pendingLink = false, pickLink = false, print = false;
    QSize size(1920, 1080);
    // A value of -1 means no page was asked for, and the module's own initial page is used.
    int openPage = -1;
    std::optional<QPoint> pathCell;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but stands last matches no branch below and ends in
        // usage(). For example, a trailing "--zoom" is not taken for a file name either, because
        // it starts with "--".
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--dialplan") && hasValue)
            name = args[++i];
        else if (a == QLatin1String("--crowded") && hasValue)
            crowded = args[++i].toInt();
        else if (a == QLatin1String("--screenshot") && hasValue)
            screenshot = args[++i];
        else if (a == QLatin1String("--zoom") && hasValue)
            zoom = args[++i].toDouble();
        else if (a == QLatin1String("--pending-link"))
            pendingLink = true;
        else if (a == QLatin1String("--lang") && hasValue)
            lang = args[++i];
        else if (a == QLatin1String("--size") && hasValue) {
            // "1280x720" splits into 1280 and 720. Text that is not a number converts to 0 and is
            // refused together with zero and negative sizes.
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0)
                return usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (a == QLatin1String("--open") && hasValue) {
            // "abc:2" opens module abc at page 2, while "abc" alone leaves openPage at -1.
            const QStringList parts = args[++i].split(QLatin1Char(':'));
            openModule = parts[0];
            if (parts.size() > 1)
                openPage = parts[1].toInt();
        } else if (a == QLatin1String("--filter") && hasValue)
            filter = args[++i];
        else if (a == QLatin1String("--path-cell") && hasValue) {
            const QStringList xy = args[++i].split(QLatin1Char(','));
            if (xy.size() != 2)
                return usage();
            pathCell = QPoint(xy[0].toInt(), xy[1].toInt());
        } else if (a == QLatin1String("--pick-link"))
            pickLink = true;
        else if (a == QLatin1String("--dragging") && hasValue)
            dragging = args[++i];
        else if (a == QLatin1String("--pending-module") && hasValue)
            pendingModule = args[++i];
        else if (a == QLatin1String("--print"))
            print = true;
        else if (!a.startsWith(QLatin1String("--")) && file.isEmpty())
            file = a;
        else
            return usage();
    }

    AppLocalizations table(lang);
    // A language whose table does not load is no error: nothing is installed and the editor opens
    // all the same.
    if (table.load())
        AppLocalizations::install(table);

    QList<Dialplan> dialplans;
    if (!file.isEmpty()) {
        QString error;
        dialplans = readDialplans(file, &error);
        if (dialplans.isEmpty()) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file), qPrintable(error));
            return 1;
        }
    } else if (crowded > 0) {
        Dialplan d;
        d.name = QStringLiteral("DialPlan1");
        d.label = QStringLiteral("Crowded");
        // The count is rounded down to whole multiples of 15: 100 gives 100 / 15 = 6, so about 90
        // modules, and anything below 15 is raised to 1.
        const int columns = 15;
        d.modules = bench::crowdedDialplan(columns, std::max(1, crowded / columns));
        dialplans = {d};
    } else {
        dialplans = {sample()};
    }
    // Points into dialplans, so that list must not be changed while chosen is in use. The loop
    // does not stop at a match, so the last of several dialplans with the same name wins.
    const Dialplan* chosen = &dialplans.front();
    for (const Dialplan& d : dialplans)
        if (d.name == name)
            chosen = &d;
    // With no match, chosen is still the first dialplan, so its name is compared again to tell a
    // real match from the default.
    if (!name.isEmpty() && chosen->name != name) {
        std::fprintf(stderr, "no dialplan named %s\n", qPrintable(name));
        return 1;
    }

    // Declared before the editor and the subscriptions, so it is destroyed after them.
    state::Container container;
    auto document = std::make_shared<models::AccountConfig>();
    document->dialplans.allDialPlans = dialplans;
    // The document is set directly as the controller's value, which takes the place of loading it
    // from a server.
    container.get(accountConfigControllerProvider).setValue(document);
    auto keep = container.get(dialplansControllerProvider).listen([] {});

    ui::DialplanEditorOpener::prepare(container, *chosen);
    ui::DialplanEditor editor(container);
    editor.setWindowTitle(chosen->label);
    editor.resize(size);
    editor.show();
    auto& selection = container.get(dialplansSelectionControllerProvider);
    auto& states = container.get(dialplanEditorControllerProvider);
    // Declared outside the if so that the subscription lasts until main returns.
    state::Subscription printer;
    if (print)
        printer = selection.listen([&selection] {
            if (const auto d = selection.selectedDialplan())
                std::printf("dialplan %s\n", d->toJson().dump().c_str());
            // Flushed after each change so that a script reading through a pipe sees it at once.
            std::fflush(stdout);
        });
    if (pendingLink) {
        const auto dialplan = selection.selectedDialplan();
        // A reference into what dialplan holds, so dialplan has to stay in scope. The link starts
        // at the second module's "next" output; with fewer than two modules the option does
        // nothing.
        const auto& modules = dialplan->modules;
        if (modules.size() > 1)
            states.addState<SelectBoundModuleDES>(
                std::make_shared<const SelectBoundModuleDES>(modules[1]->name, QStringLiteral("next")));
    }
    if (zoom != 1) {
        const QTransform t = editor.canvas()->viewTransform();
        // The new scale replaces the old one, the horizontal shift is scaled with it and the
        // vertical shift becomes 0. With zoom 0.5, a shift of (400, 30) becomes (200, 0).
        editor.canvas()->setViewTransform(QTransform(zoom, 0, 0, zoom, t.dx() * zoom, 0));
    }
    if (!openModule.isEmpty()) {
        const ModulePtr module = findModule(*selection.selectedDialplan(), openModule);
        if (!module) {
            std::fprintf(stderr, "no module named %s\n", qPrintable(openModule));
            return 1;
        }
        // Page 0 is a valid request, hence the comparison with >= 0; a negative page falls back to
        // the module's initial page.
        const int page = openPage >= 0 ? openPage : module->getConfig(ModuleFormContext{}).initialPage;
        states.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
    }
    if (!filter.isEmpty())
        editor.drawer()->setFilter(filter);
    if (pathCell) {
        // The cells are read right below, before the event loop has run, so the layout has to be
        // brought up to date by hand.
        editor.canvas()->flushLayout();
        bool found = false;
        for (const auto& cell : editor.canvas()->layout().pathCells())
            if (cell.cell == *pathCell) {
                // Stays empty without --pick-link or when the cell has no links; the path view
                // then opens with no link chosen.
                std::optional<DialplanLink> link;
                if (pickLink && !cell.links.isEmpty())
                    link = cell.links.front();
                states.addState(std::make_shared<const PathDetailDES>(false, cell.paths, cell.links, link, false,
                                                                      pathCell->x(), pathCell->y()));
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "no path crosses cell %d,%d\n", pathCell->x(), pathCell->y());
            return 1;
        }
    }
    if (!dragging.isEmpty()) {
        const ModulePtr module = findModule(*selection.selectedDialplan(), dragging);
        if (!module) {
            std::fprintf(stderr, "no module named %s\n", qPrintable(dragging));
            return 1;
        }
        // Switched on without any mouse event and not switched off again here, so a later
        // screenshot shows the dragging state.
        editor.canvas()->setToggleDraggingModule(true, module);
    }
    if (!pendingModule.isEmpty()) {
        ModulePtr templ;
        for (const ModuleCategory& category : ModuleCategory::all(true))
            for (const ModulePtr& m : category.modules)
                if (!templ && m->defaultLabel() == pendingModule)
                    templ = m;
        if (!templ) {
            std::fprintf(stderr, "no module type %s\n", qPrintable(pendingModule));
            return 1;
        }
        // The reducer works out the result of the click from the current states, the selected
        // dialplan and the template; apply then receives it along with the selection.
        states.apply(DialplanEditorReducer::clickTemplate(states.get(), selection.selectedDialplan(), templ),
                     selection);
    }
    if (print)
        QTimer::singleShot(300, &app, [&editor] {
            editor.canvas()->flushLayout();
            printTargets(editor);
        });
    if (screenshot.isEmpty())
        return app.exec();
    // Capturing locals by reference works here because main stays inside exec() until the callback
    // calls exit.
    QTimer::singleShot(200, &app, [&] {
        editor.canvas()->flushLayout();
        QImage image(editor.size(), QImage::Format_ARGB32);
        editor.render(&image);
        const bool ok = image.save(screenshot);
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(screenshot));
        // The code passed to exit becomes the return value of exec(), and so the exit status of
        // the program.
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
