#pragma once

// What the editor canvas draws and hits, computed once per change of the dialplan: the grid
// with its routed paths, the links of each cell, the add-module tiles shown, the module tiles
// with their bars and label plates, and an index from each cell to the items over it, in paint
// order (paths, then "+" tiles, then modules).

#include "models/dialplan/Dialplan.h"
#include "utils/dialplan/DialplanMatrix.h"
#include "utils/dialplan/DialplanPathTileUtils.h"
#include "utils/dialplan/OutputIndicator.h"

#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace halix {

class DialplanEditorLayout
{
public:
    static constexpr double kCell = 64;
    static constexpr double kLabelWidth = 192;
    static constexpr double kLabelHeight = 28;
    static constexpr double kBarHeight = 16;

    struct PathCell
    {
        DialplanCell cell;
        QList<DialplanPath> paths;
        QList<DialplanLink> links;
    };

    struct ModuleItem
    {
        ModulePtr module;
        QRectF tile;
        // The strip under the tile holding the output bar, when the module has one.
        std::optional<QRectF> bar;
        double barWidth = 0;
        // The label plate's box, with the room beside a badge when the plate moved there; none
        // for the start module.
        std::optional<QRectF> label;
        // The part of that box the plate is drawn in: clear of the start badges beside it, or
        // beside the badge that stands over its middle.
        QRectF labelRoom;
        QString labelText;
        bool isStart = false;
    };

    struct AddTile
    {
        DialplanAddModuleTile tile;
        QRectF rect;
    };

    enum class HitKind { None, PathCell, Module, Label, AddTile };

    struct Hit
    {
        HitKind kind = HitKind::None;
        int index = -1; // into pathCells, modules or addTiles

        friend bool operator==(const Hit&, const Hit&) = default;
    };

    DialplanEditorLayout() = default;

    // The width a module's label plate takes to show its whole text.
    using PlateWidth = std::function<double(const QString& text, bool shared)>;

    // With `plateWidth`, the plates of modules side by side share the room between them. The
    // module named `moving` is being dragged: it is no obstacle to the "+" tiles of the others.
    static DialplanEditorLayout build(const QList<ModulePtr>& modules, const PlateWidth& plateWidth = {},
                                      const QString& moving = {});

    // The box, 24 x 24 at multiplier 1, of a link's start badge in the cell at `cellOrigin`.
    static QRectF startBadgeBox(QPointF cellOrigin, const DialplanLink& link, double m = 1);

    // The topmost item at a canvas point, passing over the tile, bar, plate and "+" tiles of the
    // module named `passOver` (a module being dragged, which the pointer carries along).
    Hit hitAt(QPointF point, const QString& passOver = {}) const;

    // The path cell at a grid cell, or -1.
    int pathCellAt(DialplanCell cell) const;
    // The "+" tile shown on a grid cell, or -1.
    int addTileAt(DialplanCell cell) const;

    const DialplanMatrix& matrix() const { return m_matrix; }
    const QList<PathCell>& pathCells() const { return m_pathCells; }
    const QList<ModuleItem>& modules() const { return m_modules; }
    // The "+" tiles shown.
    const QList<AddTile>& addTiles() const { return m_addTiles; }

    // The label text of a module: its label, or the translation of its default label; empty
    // for the start module.
    static QString labelText(const DialplanModule& module);

private:
    void index(QRectF rect, Hit hit);

    DialplanMatrix m_matrix;
    QList<PathCell> m_pathCells;
    QList<ModuleItem> m_modules;
    QList<AddTile> m_addTiles;
    // Per grid cell, the items over it in paint order (bottom first).
    std::vector<QList<Hit>> m_buckets = std::vector<QList<Hit>>(DialplanCells::kColumns * DialplanCells::kRows);
    std::vector<int> m_pathCellIndex = std::vector<int>(DialplanCells::kColumns * DialplanCells::kRows, -1);
};

} // namespace halix
