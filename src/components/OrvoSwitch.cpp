/*
 * Draws a labelled on/off row by hand and turns clicks and keys into value changes. A mouse
 * release or a key press ends in toggle(), which flips the value, repaints the track and emits the
 * signal, whereas setValue() changes the value from code without a signal. The track is a child
 * widget that holds no value of its own and reads its owner's at each paint, so code that writes
 * the value must also update the track.
 */
#include "components/OrvoSwitch.h"

#include "components/FieldWidth.h"
#include "components/Kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

class OrvoSwitch::Track : public QWidget
{
public:
    explicit Track(OrvoSwitch* owner) : QWidget(owner), m_owner(owner)
    {
        setFixedSize(52, 32);
        // Mouse events fall through to the switch, so a click on the track reaches the same
        // release handler as one on the label.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool on = m_owner->m_value;
        const QColor blue = color(colors::primary);
        const QColor grey = color(colors::translucentMidGrey);
        painter.setOpacity(isEnabled() ? 1.0 : 0.38);
        // The 2-pixel pen is centred on the outline; the inset of 1 keeps its outer half inside
        // the widget.
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(on ? blue : grey, 2));
        painter.setBrush(on ? blue : Qt::transparent);
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal d = on ? 24 : 16;
        // In the 52 by 32 widget the inset track runs from x 1 to 51. On, the 24-wide knob is
        // centred at 51 - 4 - 12 = 35; off, the 16-wide one at 1 + 8 + 8 = 17.
        const qreal cx = on ? track.right() - 4 - d / 2 : track.left() + 8 + d / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? QColor(Qt::white) : grey);
        painter.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
    }

private:
    OrvoSwitch* m_owner;
};

namespace {

// The switch's row: a layout wider than the switch's maximum width (a column's) asks for its
// height there, and still lays the switch out at that maximum, so the label's lines are counted
// at the width they get.
class SwitchRow : public QHBoxLayout
{
public:
    using QHBoxLayout::QHBoxLayout;
    int heightForWidth(int width) const override
    {
        return QHBoxLayout::heightForWidth(std::min(width, parentWidget()->maximumWidth()));
    }
};

} // namespace

OrvoSwitch::OrvoSwitch(const QString& label, bool value, bool translateLabel, bool expanded, bool enabled,
                       QWidget* parent)
    : QWidget(parent), m_labelKey(label), m_translate(translateLabel), m_value(value), m_expanded(expanded)
{
    auto* layout = new SwitchRow(this);
    layout->setContentsMargins(16, 4 + 8, 12, 4 + 8);
    layout->setSpacing(16);
    m_label = new QLabel(labelText(), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(appFont(16));
    // Room for two wrapped lines, with 2 pixels to spare.
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2 + 2);
    m_track = new Track(this);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_track);
    // Makes Qt repaint the row when the pointer enters or leaves, which the hover tint in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (expanded)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        FieldWidth::apply(this, kFieldWidth);
    // Without a label the switch is only its track.
    if (label.isEmpty()) {
        m_label->hide();
        layout->setContentsMargins(0, 4 + 8, 0, 4 + 8);
        setFixedWidth(m_track->width());
    }
}

QSize OrvoSwitch::sizeHint() const
{
    if (m_expanded)
        return QWidget::sizeHint();
    // A switch without a label has its maximum width fixed to the track's 52, and this minimum
    // carries that limit into the hint.
    return FieldWidth::hint(QWidget::sizeHint(), std::min(kFieldWidth, maximumWidth()));
}

QString OrvoSwitch::labelText() const
{
    return m_translate ? translate(m_labelKey) : m_labelKey;
}

void OrvoSwitch::setValue(bool value)
{
    m_value = value;
    m_track->update();
}

void OrvoSwitch::toggle()
{
    if (!isEnabled())
        return;
    m_value = !m_value;
    m_track->update();
    Q_EMIT toggled(m_value);
}

void OrvoSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released outside it changes nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

void OrvoSwitch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        toggle();
    else
        QWidget::keyPressEvent(event);
}

void OrvoSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = color(colors::midGrey);
    outline.setAlpha(hasFocus() ? 255 : 120);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(underMouse() && isEnabled() ? QColor(9, 132, 227, 12) : Qt::transparent);
    // The half pixel puts the 1-pixel pen on whole pixels. The 4 above and below match the outer 4
    // of the layout's 4 + 8 vertical margins, leaving 8 between outline and content.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 4.5, -0.5, -4.5), 10, 10);
}

void OrvoSwitch::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(labelText());
    if (event->type() == QEvent::EnabledChange)
        m_label->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

} // namespace halix::ui
