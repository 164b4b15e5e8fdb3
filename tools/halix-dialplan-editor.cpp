// halix-dialplan-editor [FILE] [--dialplan NAME] [--crowded N] [--screenshot OUT] [--zoom Z] [--pending-link]
//
// Opens the dialplan editor with no server: on a dialplan read from FILE (a dialplan, a dialplan list
// {"AllDialPlans": [...]} or a site document), on a crowded generated dialplan of about N modules, or on a small
// sample. With --screenshot, paints the editor into OUT (PNG) and quits.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTimer>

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

#include <cstdio>

using namespace halix;

namespace {

int usage()
{
    std::fputs("usage: halix-dialplan-editor [FILE] [--dialplan NAME] [--crowded N] [--screenshot OUT] [--zoom Z] "
               "[--pending-link]\n",
               stderr);
    return 2;
}

QList<Dialplan> readDialplans(const QString& file, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return {};
    }
    try {
        const json::Json doc = json::Json::parse(in.readAll().toStdString());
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

Dialplan sample()
{
    Dialplan d;
    d.name = QStringLiteral("DialPlan1");
    d.label = QStringLiteral("Sample");
    d.modules = bench::crowdedDialplan(3, 3);
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppLocalizations table(QStringLiteral("en"));
    if (table.load())
        AppLocalizations::install(table);
    const QStringList args = app.arguments().mid(1);
    QString file, name, screenshot;
    int crowded = 0;
    double zoom = 1;
    bool pendingLink = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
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
        else if (!a.startsWith(QLatin1String("--")) && file.isEmpty())
            file = a;
        else
            return usage();
    }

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
        const int columns = 15;
        d.modules = bench::crowdedDialplan(columns, std::max(1, crowded / columns));
        dialplans = {d};
    } else {
        dialplans = {sample()};
    }
    const Dialplan* chosen = &dialplans.front();
    for (const Dialplan& d : dialplans)
        if (d.name == name)
            chosen = &d;
    if (!name.isEmpty() && chosen->name != name) {
        std::fprintf(stderr, "no dialplan named %s\n", qPrintable(name));
        return 1;
    }

    state::Container container;
    auto document = std::make_shared<models::AccountConfig>();
    document->dialplans.allDialPlans = dialplans;
    container.get(accountConfigControllerProvider).setValue(document);
    auto keep = container.get(dialplansControllerProvider).listen([] {});

    ui::DialplanEditorOpener::prepare(container, *chosen);
    ui::DialplanEditor editor(container);
    editor.setWindowTitle(chosen->label);
    editor.resize(1920, 1080);
    editor.show();
    if (pendingLink) {
        const auto dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        const auto& modules = dialplan->modules;
        if (modules.size() > 1)
            container.get(dialplanEditorControllerProvider)
                .addState<SelectBoundModuleDES>(
                    std::make_shared<const SelectBoundModuleDES>(modules[1]->name, QStringLiteral("next")));
    }
    if (zoom != 1) {
        const QTransform t = editor.canvas()->viewTransform();
        editor.canvas()->setViewTransform(QTransform(zoom, 0, 0, zoom, t.dx() * zoom, 0));
    }
    if (screenshot.isEmpty())
        return app.exec();
    QTimer::singleShot(200, &app, [&] {
        editor.canvas()->flushLayout();
        QImage image(editor.size(), QImage::Format_ARGB32);
        editor.render(&image);
        const bool ok = image.save(screenshot);
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(screenshot));
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
