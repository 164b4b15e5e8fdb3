/*
 * Rebuilds the grid layout of a dialplan and prints it as text that can be compared between runs.
 * The rebuild is a chain in which each step reads the result of the one before: blocked cells,
 * then paths, then links, then their alignment. The dump takes module lines from the dialplan but
 * everything else from the layout, so the two belong together only if the layout was rebuilt from
 * that dialplan's modules.
 */
#include "utils/dialplan/DialplanLayoutDump.h"

#include "utils/dialplan/DialplanMatrixUtils.h"

#include <QHash>

namespace halix {

void rebuildDialplanLayout(DialplanLayout& layout, const QList<ModulePtr>& modules)
{
    // Placing comes first because it resets the cells and blocks those the modules hold, which
    // routing then has to avoid.
    DialplanMatrixUtils::placeModules(layout.matrix, modules);
    DialplanMatrixUtils::generatePaths(layout.matrix, modules);
    layout.links = DialplanPathTileUtils::createPathLinks(DialplanPathTileUtils::mapCellsToPaths(layout.matrix.paths));
    DialplanPathTileUtils::correctLinksAlignment(layout.matrix.paths, layout.links);
}

namespace {
QString cellText(DialplanCell c)
{
    return QString::number(c.x()) + QLatin1Char(',') + QString::number(c.y());
}

QString colorText(QRgb c)
{
    // Padding to eight digits keeps the alpha and any leading zeros: 0xFFB2C0C3 gives "#FFB2C0C3"
    // and 0xFF gives "#000000FF".
    return QLatin1Char('#') + QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString dumpDialplanLayout(const Dialplan& dialplan, const DialplanLayout& layout, std::optional<QRect> crop)
{
    QString out;
    out += QStringLiteral("modules\n");
    for (const ModulePtr& m : dialplan.modules) {
        out += QStringLiteral("  ") + m->name + QLatin1Char(' ') + m->moduleType() + QLatin1Char(' ') +
               cellText(DialplanMatrixUtils::moduleCell(*m)) + QLatin1Char('\n');
    }

    // A QRect made from two points includes both, so right() and bottom() are the last column and
    // row: 0,0,119,99 without a crop. No line break follows the heading because toString starts
    // with one.
    const QRect r = crop.value_or(QRect(QPoint(0, 0), QPoint(DialplanCells::kColumns - 1, DialplanCells::kRows - 1)));
    out += QStringLiteral("matrix %1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    out += layout.matrix.toString(r.left(), r.top(), r.right(), r.bottom());

    out += QStringLiteral("paths\n");
    QHash<QString, int> pathNumbers;
    for (int i = 0; i < layout.matrix.paths.size(); ++i) {
        const DialplanPath& p = layout.matrix.paths[i];
        // Path keys are made afresh on each rebuild, so links are printed with the path's list
        // index instead. A link whose key matches no path shows as p-1.
        pathNumbers.insert(p.keyText(), i);
        out += QStringLiteral("  p%1 %2 %3 %4 %5")
                   .arg(i)
                   .arg(p.module->name, p.outputKey, p.nextModule ? p.nextModule->name : QStringLiteral("-"),
                        p.generateDefaultPath ? QStringLiteral("default") : QStringLiteral("routed"));
        for (const DialplanPathPosition& pos : p.positions)
            out +=
                QLatin1Char(' ') + cellText(pos.point) + QLatin1Char(':') + QLatin1String(directionName(pos.direction));
        out += QLatin1Char('\n');
    }

    out += QStringLiteral("links\n");
    for (const auto& [cell, links] : layout.links.entries()) {
        out += QStringLiteral("  ") + cellText(cell) + QLatin1Char(':');
        for (const DialplanLink& l : links) {
            out += QStringLiteral(" [p%1 %2 %3,%4 t%5,%6 %7%8]")
                       .arg(pathNumbers.value(l.pathKey, -1))
                       .arg(QLatin1String(directionName(l.direction)))
                       .arg(l.x)
                       .arg(l.y)
                       .arg(l.xTransform(l.x))
                       .arg(l.yTransform(l.y))
                       .arg(colorText(l.color))
                       .arg(l.startOutputIndicator ? QStringLiteral(" start") : QString());
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace halix
