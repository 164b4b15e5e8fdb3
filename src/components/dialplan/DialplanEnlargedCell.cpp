/*
 * Draws the links of the open path panel enlarged and turns pointer events into editor changes.
 * Painting and hit testing both read the PathDetailDES state afresh, so without it the cell is
 * blank and nothing can be hit. Hover and click go through linkAt() to a reducer, whose change is
 * applied to the editor together with the selection; the editor's listener then repaints the cell.
 */
#include "components/dialplan/DialplanEnlargedCell.h"

#include "components/dialplan/DialplanTilePainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace halix::ui {

using R = DialplanEditorReducer;

DialplanEnlargedCell::DialplanEnlargedCell(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_editor(container.get(dialplanEditorControllerProvider)),
      m_selection(container.get(dialplansSelectionControllerProvider))
{
    setFixedSize(int(64 * kMultiplier), int(64 * kMultiplier));
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    m_subscription = m_editor.listen([this] { update(); });
}

void DialplanEnlargedCell::apply(const DialplanEditorChange& change)
{
    m_editor.apply(change, m_selection);
}

std::optional<DialplanLink> DialplanEnlargedCell::linkAt(QPointF point) const
{
    const auto path = m_editor.getState<PathDetailDES>();
    if (!path)
        return std::nullopt;
    const double m = kMultiplier;
    // Topmost first: horizontal, vertical, then corners.
    for (auto direction : {0, 1, 2}) {
        // Walks the list backwards: within a group, the painter draws later links over earlier
        // ones.
        for (auto it = path->links.crbegin(); it != path->links.crend(); ++it) {
            const bool horizontal = it->direction == DialplanPathDirection::horizontal;
            const bool vertical = it->direction == DialplanPathDirection::vertical;
            if ((direction == 0 && !horizontal) || (direction == 1 && !vertical) ||
                (direction == 2 && (horizontal || vertical)))
                continue;
            const QRectF r = DialplanTilePainter::linkRect(*it, m);
            if (!r.contains(point))
                continue;
            // A corner is hit on its 8-unit band alone. At a multiplier of 3, a corner at (0, 0)
            // spans 0 to 192 and its inside 24 to 168, so (10, 90) hits and (96, 96) falls through
            // to what lies below.
            if (direction == 2 && r.adjusted(8 * m, 8 * m, -8 * m, -8 * m).contains(point))
                continue; // inside the corner's frame
            return *it;
        }
    }
    return std::nullopt;
}

void DialplanEnlargedCell::paintEvent(QPaintEvent*)
{
    const auto path = m_editor.getState<PathDetailDES>();
    if (!path)
        return;
    QPainter painter(this);
    DialplanTilePainter::paintPathsTile(painter, QPointF(0, 0), path->links, kMultiplier, true, path->link);
}

void DialplanEnlargedCell::mouseMoveEvent(QMouseEvent* event)
{
    const auto link = linkAt(event->position());
    const QString key = link ? link->pathKey : QString();
    // Moving along one path changes nothing; an empty key stands for no link.
    if (key == m_hoveredPath)
        return;
    // The old link is left before the new one is entered, so the two changes do not overlap.
    if (!m_hoveredPath.isEmpty())
        apply(R::leaveLink(m_editor.get()));
    m_hoveredPath = key;
    if (link)
        apply(R::enterLink(m_editor.get(), *link));
}

void DialplanEnlargedCell::mousePressEvent(QMouseEvent* event)
{
    if (const auto link = linkAt(event->position()))
        apply(R::clickLink(m_editor.get(), *link));
}

void DialplanEnlargedCell::leaveEvent(QEvent*)
{
    // No move event follows once the pointer is outside, so the hover has to be ended here.
    if (!m_hoveredPath.isEmpty())
        apply(R::leaveLink(m_editor.get()));
    m_hoveredPath.clear();
}

} // namespace halix::ui
