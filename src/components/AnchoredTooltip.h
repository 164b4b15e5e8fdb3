#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace halix::ui {

// Which side of its control a tooltip stands on.
enum class TooltipSide { Above, Below };

// A tooltip that stands beside its control rather than under the pointer: centred above (or
// below) a rectangle, a gap clear of it, on the other side where the screen has no room, and
// moved sideways to stay inside the screen.
class AnchoredTooltip : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGap = 4;

    // Shows `text` for `anchor`, in `widget`'s coordinates. The tip goes when the pointer
    // leaves `area` (the anchor when empty).
    static void show(const QString& text, QWidget* widget, const QRect& anchor, TooltipSide side, int gap = kGap,
                     const QRect& area = {});
    // Where a tip of `size` stands for `anchor` on a screen whose free part is `screen` (all in
    // global coordinates; an empty `screen` sets no bounds).
    static QRect placed(QSize size, const QRect& anchor, TooltipSide side, int gap, const QRect& screen);
    // Makes `widget` show its own tooltip this way, beside its whole rectangle.
    static void attach(QWidget* widget, TooltipSide side, int gap = kGap);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AnchoredTooltip(TooltipSide side, int gap, QWidget* widget);

    TooltipSide m_side;
    int m_gap;
};

} // namespace halix::ui
