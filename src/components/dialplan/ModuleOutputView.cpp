/*
 * Paints one output as a badge, an exit tile, a connector bar and a caption, and reports left and
 * right clicks on it. The owner may read captionWidth() and then call setRoom(), which fixes the
 * size and renews the tooltip. Painting and the tooltip both take the text from shownCaption(), so
 * they agree on whether it was cut. The output itself stays as constructed; only the room and the
 * language change what is shown.
 */
#include "components/dialplan/ModuleOutputView.h"

#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "constants/DialplanEditorTheme.h"
#include "i18n/Translation.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace halix::ui {

namespace {
constexpr double kExitWidth = 67;
constexpr double kCaptionHeight = 24;
// A caption keeps this much of the view's width clear at each side.
constexpr int kCaptionMargin = 2;
} // namespace

ModuleOutputView::ModuleOutputView(ModuleOutput output, QWidget* parent) : QWidget(parent), m_output(std::move(output))
{
    setRoom(kBox + kGap);
    setCursor(Qt::PointingHandCursor);
}

void ModuleOutputView::setRoom(int width)
{
    // A room below 67 is raised to the exit box's width. The caption's 24 pixels are added above
    // the output's own height. The tooltip follows the resize because shownCaption() measures
    // against width().
    setFixedSize(std::max(width, int(kExitWidth)), int(m_output.height + kCaptionHeight));
    updateToolTip();
}

int ModuleOutputView::captionWidth() const
{
    const QString text = caption();
    // Rounding up and adding both margins gives the text enough room: an advance of 70.2 becomes
    // 71 + 4 = 75, and shownCaption() later takes the same 4 off again.
    return text.isEmpty()
               ? 0
               : int(std::ceil(QFontMetricsF(captionFont()).horizontalAdvance(boundedText(text)))) + 2 * kCaptionMargin;
}

QSize ModuleOutputView::sizeHint() const
{
    return size();
}

QFont ModuleOutputView::captionFont()
{
    QFont font = appFont(16, true);
    font.setFamily(QStringLiteral("Nunito"));
    return font;
}

QString ModuleOutputView::shownCaption() const
{
    return shownText(caption(), QFontMetricsF(captionFont()), width() - 2 * kCaptionMargin);
}

void ModuleOutputView::updateToolTip()
{
    const QString whole = caption();
    setToolTip(shownCaption() == whole ? QString() : whole);
}

void ModuleOutputView::changeEvent(QEvent* event)
{
    // caption() translates anew at each call, so a language change needs only a fresh tooltip and
    // a repaint. The width stays as set by the last setRoom().
    if (event->type() == QEvent::LanguageChange) {
        updateToolTip();
        update();
    }
    QWidget::changeEvent(event);
}

QString ModuleOutputView::caption() const
{
    if (!m_output.label || m_output.isNoOutput())
        return {};
    return m_output.translateLabel ? getTranslation(QStringLiteral("dialplans.modules.condition.") + *m_output.label)
                                   : *m_output.label;
}

bool ModuleOutputView::drawsBar() const
{
    return !m_output.isNoOutput() && !m_output.exit.isNoExit();
}

QRectF ModuleOutputView::exitBox() const
{
    return QRectF(width() / 2.0 - kExitWidth / 2, height() - 64, kExitWidth, 64);
}

void ModuleOutputView::paintBadge(QPainter& p, const ModuleOutputCondition& c, QPointF centre)
{
    const QColor canvas = QColor::fromRgba(kColorCanvas);
    const double outer = c.radius + c.borderWidth;
    p.setPen(Qt::NoPen);
    p.setBrush(canvas);
    // The larger canvas disc goes first and the coloured one over it, which leaves a ring of
    // borderWidth. The pen is off so that neither disc gets an outline.
    p.drawEllipse(centre, outer, outer);
    p.setBrush(QColor::fromRgba(c.color));
    p.drawEllipse(centre, c.radius, c.radius);
    if (c.icon) {
        const int s = int(c.size);
        // A condition with an icon shows that alone; the key is drawn only when there is none, and
        // size then serves as the font size.
        p.drawPixmap(QPointF(centre.x() - s / 2.0, centre.y() - s / 2.0), iconPixmap(*c.icon, canvas, QSize(s, s)));
        return;
    }
    p.setFont(appFont(int(c.size), true));
    p.setPen(canvas);
    p.drawText(QRectF(centre.x() - c.radius, centre.y() - c.radius, 2 * c.radius, 2 * c.radius), Qt::AlignCenter,
               c.key);
}

void ModuleOutputView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor canvas = QColor::fromRgba(kColorCanvas);
    // The output's area starts about 24 below the widget's top, and the caption fills the strip
    // above it.
    const double top = height() - m_output.height;
    if (!m_output.isNoOutput()) {
        // Bar, canvas box and tile are painted in this order, so each covers what lies beneath it.
        if (drawsBar()) {
            const double barHeight = 0.8 * m_output.height;
            p.fillRect(QRectF(width() / 2.0 - 8.75 / 2, height() - barHeight, 8.75, barHeight), canvas);
        }
        const QRectF box = exitBox();
        QPainterPath outer;
        outer.addRoundedRect(box, 10, 10);
        p.fillPath(outer, canvas);
        const QRectF tile(box.center().x() - 32, box.top(), 64, 64);
        QPainterPath inner;
        inner.addRoundedRect(tile, 10, 10);
        p.fillPath(inner, QColor::fromRgba(m_output.exit.color));
        p.drawPixmap(QPointF(tile.center().x() - 20, tile.center().y() - 20),
                     iconPixmap(m_output.exit.icon, canvas, QSize(40, 40), devicePixelRatioF()));
        const QString text = shownCaption();
        if (!text.isEmpty()) {
            p.setFont(captionFont());
            p.setPen(QColor::fromRgba(kColorMidGreyTranslucent));
            p.drawText(QRectF(0, top - kCaptionHeight, width(), kCaptionHeight), Qt::AlignCenter, text);
        }
    }
    const ModuleOutputCondition& c = m_output.condition;
    // Drawn last, and also for NoOutput, so the badge lies over the bar. Its centre is one outer
    // radius below top, so its ring touches the upper edge of the output's area.
    paintBadge(p, c, QPointF(width() / 2.0, top + c.radius + c.borderWidth));
}

void ModuleOutputView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the view before release counts as no click. The whole view
    // reacts, caption included, not just the tile.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
    else if (event->button() == Qt::RightButton)
        Q_EMIT menuRequested();
}

} // namespace halix::ui
