/*
 * Draws one drawer line and sorts mouse input on it into taps and drags. A left press is
 * remembered with its position; a move far enough from a press inside the square starts a drag,
 * and a release inside the line that still finds the press pending is a tap. Both are passed to
 * the ModulesDrawer, which changes the editor. Hovering alters the font, and with it the measured
 * and shortened name. Title lines take no part in any of this.
 */
#include "components/dialplan/ModulesDrawerLine.h"

#include "components/IconPainter.h"
#include "components/dialplan/ModulesDrawer.h"
#include "constants/DialplanEditorTheme.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

namespace {
constexpr int kSquare = 40;
// 40 + 16 = 56, which leaves 8 px above and below the square placed by squareRect().
constexpr int kLineHeight = kSquare + 16;
// 48 in all: a 32 px box, with the 8 px above and below that paintEvent() takes off.
constexpr int kTitleHeight = 16 + 32;
} // namespace

ModulesDrawerLine::ModulesDrawerLine(ModulePtr templ, bool isTitle, QString titleText, ModulesDrawer* drawer,
                                     QWidget* parent)
    : QWidget(parent),
      m_templ(std::move(templ)),
      m_isTitle(isTitle),
      m_titleText(std::move(titleText)),
      m_drawer(drawer)
{
    // As wide as the list shows, less its scroll bar when it has one.
    setFixedHeight(m_isTitle ? kTitleHeight : kLineHeight);
    setAttribute(Qt::WA_Hover, !m_isTitle);
    if (!m_isTitle)
        setCursor(Qt::PointingHandCursor);
}

QString ModulesDrawerLine::text() const
{
    // A title may have a null template, so the template is read for module lines only.
    return m_isTitle ? m_titleText : ModuleCategory::displayName(*m_templ);
}

QRect ModulesDrawerLine::squareRect() const
{
    return QRect(16, 8, kSquare, kSquare);
}

QFont ModulesDrawerLine::nameFont() const
{
    QFont font = appFont(16, m_hovered);
    font.setFamily(QStringLiteral("Nunito"));
    return font;
}

QRectF ModulesDrawerLine::nameBox() const
{
    const QRect square = squareRect();
    return QRectF(square.right() + 1 + 16, 0, width() - square.right() - 1 - 16 - 16, height());
}

QString ModulesDrawerLine::shownName() const
{
    // Measured in the current font, so a name that just fits may be cut while hovered, when bold
    // makes it wider.
    return QFontMetrics(nameFont()).elidedText(text(), Qt::ElideRight, int(nameBox().width()));
}

QSize ModulesDrawerLine::sizeHint() const
{
    return QSize(kModulesDrawerWidth, m_isTitle ? kTitleHeight : kLineHeight);
}

void ModulesDrawerLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_isTitle) {
        const QRectF box = QRectF(rect()).adjusted(16, 8, -16, -8);
        QLinearGradient g(box.bottomLeft(), box.topRight());
        g.setColorAt(0, QColor::fromRgba(kDrawerGradientStart));
        g.setColorAt(1, QColor::fromRgba(kDrawerGradientEnd));
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        p.fillPath(path, g);
        p.setPen(QColor::fromRgba(kDrawerHoverBorder));
        p.setFont(appFont(16, true));
        p.drawText(box, Qt::AlignCenter, m_titleText);
        return;
    }
    const QColor moduleColor = QColor::fromRgba(m_templ->color());
    if (m_hovered) {
        QLinearGradient g(QPointF(rect().bottomLeft()), QPointF(rect().topRight()));
        g.setColorAt(0, moduleColor);
        // Two stops of the same colour keep the left half solid; the fade to the canvas colour
        // begins only in the middle.
        g.setColorAt(0.5, moduleColor);
        g.setColorAt(1, QColor::fromRgba(kColorCanvas));
        p.fillRect(rect(), g);
    }
    const QRectF square = squareRect();
    QPainterPath path;
    path.addRoundedRect(square, 10, 10);
    p.fillPath(path, moduleColor);
    if (m_hovered) {
        p.setPen(QPen(QColor::fromRgba(kDrawerHoverBorder), 2));
        p.drawPath(path);
    }
    const QPixmap icon =
        iconPixmap(m_templ->icon(), QColor::fromRgba(kColorCanvas), QSize(24, 24), devicePixelRatioF());
    p.drawPixmap(QPointF(square.center().x() - 12, square.center().y() - 12), icon);
    p.setFont(nameFont());
    p.setPen(m_hovered ? QColor::fromRgba(kDrawerHoverBorder) : palette().color(QPalette::WindowText));
    p.drawText(nameBox(), Qt::AlignVCenter | Qt::AlignLeft, shownName());
}

void ModulesDrawerLine::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_isTitle)
        return;
    m_hovered = true;
    update();
}

void ModulesDrawerLine::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void ModulesDrawerLine::mousePressEvent(QMouseEvent* event)
{
    if (m_isTitle || event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPoint = event->position();
}

void ModulesDrawerLine::mouseMoveEvent(QMouseEvent* event)
{
    // The test uses the point of the press, not the current one, so a drag may leave the square
    // but cannot begin from the name.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || !squareRect().contains(m_pressPoint.toPoint()) ||
        (event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the call because dragTemplate() blocks until the drag ends; further moves
    // must not start a second drag, nor a late release count as a tap.
    m_pressed = false;
    // The grab is relative to the square: a press at (30, 20) becomes (14, 12).
    m_drawer->dragTemplate(this, m_pressPoint.toPoint() - squareRect().topLeft());
}

void ModulesDrawerLine::mouseReleaseEvent(QMouseEvent* event)
{
    // Moving does not cancel a tap by itself: a press on the name followed by a release elsewhere
    // in the line still counts.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        m_drawer->tapTemplate(m_templ);
}

} // namespace halix::ui
