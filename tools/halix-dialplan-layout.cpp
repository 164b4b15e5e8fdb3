// halix-dialplan-layout FILE [--crop x0,y0,x1,y1]
//
// Reads one dialplan (JSON; or a dialplan list, {"AllDialPlans": [...]}, each in turn), lays it out as the editor does
// when it opens it (an old layout is laid out again first) and prints the modules, the grid, the routed paths and the
// link pieces of every cell as stable text.

// Qt's keyword macros must exist before the record engine lifts them.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "models/dialplan/Dialplan.h"
#include "models/dialplan/Dialplans.h"
#include "utils/dialplan/DialplanLayoutDump.h"
#include "utils/dialplan/DialplanUtils.h"

#include <cstdio>

using namespace halix;

namespace {
int usage()
{
    std::fputs("usage: halix-dialplan-layout FILE [--crop x0,y0,x1,y1]\n", stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString file;
    std::optional<QRect> crop;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--crop")) {
            if (i + 1 >= args.size())
                return usage();
            const QStringList parts = args[++i].split(QLatin1Char(','));
            bool ok = parts.size() == 4;
            int v[4] = {0, 0, 0, 0};
            for (int k = 0; ok && k < 4; ++k)
                v[k] = parts[k].trimmed().toInt(&ok);
            if (!ok || v[2] < v[0] || v[3] < v[1]) {
                std::fputs("--crop takes x0,y0,x1,y1 with x0 <= x1 and y0 <= y1\n", stderr);
                return 2;
            }
            crop = QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
        } else if (file.isEmpty()) {
            file = args[i];
        } else {
            return usage();
        }
    }
    if (file.isEmpty())
        return usage();

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file), qPrintable(in.errorString()));
        return 1;
    }
    try {
        const json::Json document = json::parse(in.readAll());
        QList<Dialplan> dialplans;
        if (document.is_object() && document.contains("AllDialPlans"))
            dialplans = Dialplans::fromJson(document).allDialPlans;
        else
            dialplans.append(Dialplan::fromJson(document));
        for (Dialplan& dialplan : dialplans) {
            QString header = QStringLiteral("dialplan %1 \"%2\"\n").arg(dialplan.name, dialplan.label);
            if (DialplanUtils::isDialplanOldVersion(dialplan)) {
                DialplanUtils::updateToNewVersion(dialplan);
                header += QStringLiteral("laid out again (old layout)\n");
            }
            DialplanLayout layout;
            rebuildDialplanLayout(layout, dialplan.modules);
            std::fputs(qPrintable(header + dumpDialplanLayout(dialplan, layout, crop)), stdout);
        }
    } catch (const json::ReadError& e) {
        std::fprintf(stderr, "%s: bad dialplan at '%s': %s\n", qPrintable(file), qPrintable(e.path()),
                     qPrintable(e.reason()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), e.what());
        return 1;
    }
    return 0;
}
