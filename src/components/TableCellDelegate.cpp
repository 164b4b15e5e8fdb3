/*
 * Paints table cells and handles their taps and tooltips, all from two model roles: a cell
 * description and a list of row actions. Painting, hit testing and tooltips compute their
 * rectangles with the same static helpers, so what is drawn and what reacts stay in step. A cell
 * with neither role content to draw goes through the style as usual; for the others the style
 * paints only the background and the delegate adds the content. A tap that runs something leaves a
 * mark, which the view must collect to tell it from a row tap.
 */
#include "components/TableCellDelegate.h"

#include "components/AnchoredTooltip.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace halix::ui {

namespace {

// The value of a role when it holds an X, else none.
template <class X> const X* held(const QVariant& value)
{
    // Only the exact type matches, with no conversion. The pointer leads into the variant, so
    // callers keep the variant in a named local for as long as they use the result.
    return value.metaType() == QMetaType::fromType<X>() ? static_cast<const X*>(value.constData()) : nullptr;
}

} // namespace

TableCellDelegate::TableCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QList<QRect> TableCellDelegate::actionRects(const QRect& cell, qsizetype count)
{
    // Boxes are laid from the right edge leftwards and prepended, so action 0 ends up leftmost.
    // For two actions in a cell 200 wide starting at 0, the right limit is 199 - 16 + 1 = 184; the
    // first box made starts at 144, the next at 96, and the list reads 96, 144.
    QList<QRect> rects;
    int right = cell.right() - kMargin + 1;
    const int top = cell.top() + (cell.height() - kActionBox) / 2;
    for (qsizetype i = 0; i < count; ++i) {
        rects.prepend(QRect(right - kActionBox, top, kActionBox, kActionBox));
        right -= kActionBox + kActionSpacing;
    }
    return rects;
}

QRect TableCellDelegate::iconRect(const QRect& cellRect, const TableCell& cell)
{
    // An icon alone (a status) stands in the middle of its cell, one before a text at its left.
    const bool alone = cell.text.isEmpty() && cell.picture.isNull();
    // Used for painting and for anchoring the tooltip alike. In a cell 100 wide a lone icon starts
    // 38 from the left, otherwise 16.
    const int left = alone ? cellRect.left() + (cellRect.width() - kIconSize) / 2 : cellRect.left() + kMargin;
    return {left, cellRect.top() + (cellRect.height() - kIconSize) / 2, kIconSize, kIconSize};
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's own background first: a style sheet rule for the items would paint over it.
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    const QVariant cellData = index.data(kCellRole);
    const QVariant actionData = index.data(kActionsRole);
    const TableCell* cell = held<TableCell>(cellData);
    const bool custom = cell && (cell->icon || !cell->picture.isNull() || cell->chip);
    const auto* actions = held<QList<RowAction>>(actionData);
    if (!custom && !actions) {
        // As the base delegate paints, the text cut to the cell first.
        QStyleOptionViewItem shown = option;
        // The override below bounds the text first, so the width fitting in the next step never
        // works on a very long string.
        initStyleOption(&shown, index);
        shown.text = shownText(shown.text, QFontMetricsF(shown.font), shown.rect.width());
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
        return;
    }
    // Background and row line from the style, the content painted here.
    QStyleOptionViewItem bare = option;
    // The text and icon are emptied so that the style draws only the background and selection, not
    // a second copy of the content.
    initStyleOption(&bare, index);
    bare.text.clear();
    bare.icon = QIcon();
    bare.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Pixmaps are made for the device's pixel ratio, so that they stay sharp on scaled displays.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (actions) {
        const QList<QRect> rects = actionRects(option.rect, actions->size());
        for (qsizetype i = 0; i < actions->size(); ++i) {
            const QRect box = rects[i];
            // QRect::center rounds down for an even width, hence the + 1: a box from 144 to 183
            // has its centre at 163, and 163 - 12 + 1 = 152 leaves 8 on each side.
            const QRect icon(box.center().x() - kIconSize / 2 + 1, box.center().y() - kIconSize / 2 + 1, kIconSize,
                             kIconSize);
            painter->drawPixmap(icon, iconPixmap((*actions)[i].icon, (*actions)[i].color, icon.size(), dpr));
        }
    }
    if (custom) {
        // What is still free for content; the icon and then the picture each move its left edge
        // on.
        QRect area = option.rect.adjusted(kMargin, 0, -kMargin, 0);
        const QColor textColor = option.palette.color(QPalette::Text);
        if (cell->icon) {
            const QRect icon = iconRect(option.rect, *cell);
            painter->drawPixmap(
                icon, iconPixmap(*cell->icon, cell->color.isValid() ? cell->color : textColor, icon.size(), dpr));
            // QRect::right is the last pixel inside, so + 9 leaves a gap of 8: an icon from 16 to
            // 39 puts the next content at 48.
            area.setLeft(icon.right() + 9);
        }
        if (!cell->picture.isNull()) {
            // The picture keeps its proportions inside a square box (a flag is wider than high).
            const int side = std::min(area.height() - 16, 48);
            const QRect box(area.left(), area.top() + (area.height() - side) / 2, side, side);
            // Scaled in device pixels, then measured in logical ones for centring. In a row 80
            // high the box is 48, and a 3:2 flag becomes 48 x 32, drawn 8 below the top of the
            // box.
            QPixmap scaled = cell->picture.scaled(box.size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(dpr);
            const QSizeF shown = scaled.deviceIndependentSize();
            painter->drawPixmap(
                QPointF(box.left() + (side - shown.width()) / 2, box.top() + (side - shown.height()) / 2), scaled);
            area.setLeft(box.right() + 9);
        }
        painter->setFont(option.font);
        if (cell->chip) {
            const QColor tone = cell->color.isValid() ? cell->color : textColor;
            const QFontMetricsF metrics(option.font);
            // The 24 is the padding of 12 at each end. A text 50.3 wide gives a chip of 51 + 24 =
            // 75, never wider than the free area.
            const QString text = shownText(cell->text, metrics, area.width() - 24);
            const int width = std::min(area.width(), int(std::ceil(metrics.horizontalAdvance(text))) + 24);
            const QRect chip(area.left(), area.top() + (area.height() - 28) / 2, width, 28);
            QColor fill = tone;
            fill.setAlphaF(0.15f);
            QPainterPath path;
            path.addRoundedRect(chip, 14, 14);
            painter->fillPath(path, fill);
            painter->setPen(tone);
            painter->drawText(chip.adjusted(12, 0, -12, 0), Qt::AlignCenter, text);
        } else if (!cell->text.isEmpty()) {
            painter->setPen(textColor);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                              shownText(cell->text, QFontMetricsF(option.font), area.width()));
        }
    }
    painter->restore();
}

bool TableCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    // Holds its own copy of the function, so the call does not depend on the data in the model,
    // which it may replace.
    std::function<void()> action;
    const QVariant actionData = index.data(kActionsRole);
    if (const auto* actions = held<QList<RowAction>>(actionData)) {
        const QList<QRect> rects = actionRects(option.rect, actions->size());
        for (qsizetype i = 0; i < actions->size(); ++i)
            if (rects[i].contains(at))
                action = (*actions)[i].onTap;
    }
    const QVariant cellData = index.data(kCellRole);
    // An action under the pointer wins over the cell's own tap. A release between the action
    // boxes, or on an action without a function, falls through to the cell.
    if (const auto* cell = held<TableCell>(cellData); !action && cell)
        action = cell->onTap;
    if (!action)
        return false;
    // Marked before the action runs; the mark then stays until takeConsumedTap reads it.
    m_consumed = true;
    // A persistent index follows its row if the action moves it, and turns invalid if the row is
    // removed, so receivers of `tapped` must expect an invalid index.
    const QPersistentModelIndex tappedIndex(index);
    action(); // may change the model
    Q_EMIT tapped(tappedIndex);
    return true;
}

bool TableCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    // The first match wins: an action under the pointer, then the cell's own tooltip, then the
    // model's plain tooltip role, and last the base class.
    if (event->type() == QEvent::ToolTip) {
        const QVariant actionData = index.data(kActionsRole);
        if (const auto* actions = held<QList<RowAction>>(actionData)) {
            const QList<QRect> rects = actionRects(option.rect, actions->size());
            for (qsizetype i = 0; i < actions->size(); ++i)
                if (rects[i].contains(event->pos()) && !(*actions)[i].tooltipKey.isEmpty()) {
                    AnchoredTooltip::show(translate((*actions)[i].tooltipKey), view->viewport(), rects[i],
                                          TooltipSide::Above);
                    return true;
                }
        }
        const QVariant cellData = index.data(kCellRole);
        if (const auto* cell = held<TableCell>(cellData)) {
            if (!cell->tooltip.isEmpty() && cell->tooltipSide) {
                AnchoredTooltip::show(tooltipText(cell->tooltip), view->viewport(), iconRect(option.rect, *cell),
                                      *cell->tooltipSide, AnchoredTooltip::kGap, option.rect);
                return true;
            }
            // Without a side the tooltip shows at the pointer, and Qt hides it once the pointer
            // leaves the cell.
            if (!cell->tooltip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tooltipText(cell->tooltip), view, option.rect);
                return true;
            }
        }
    }
    if (event->type() == QEvent::ToolTip) {
        const QVariant tooltip = index.data(Qt::ToolTipRole);
        if (tooltip.canConvert<QString>() && !tooltip.toString().isEmpty()) {
            QToolTip::showText(event->globalPos(), tooltipText(tooltip.toString()), view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TableCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call comes first, as it fills in the text that is bounded next.
    QStyledItemDelegate::initStyleOption(option, index);
    // What a size hint measures: the start of the text that a cell may show.
    option->text = boundedText(option->text);
}

bool TableCellDelegate::takeConsumedTap()
{
    // Reading clears the mark, so one tap is reported once and the next click starts fresh.
    return std::exchange(m_consumed, false);
}

} // namespace halix::ui
