/*
 * Draws an outlined form field whose label sits either in a gap of the border or inside the frame,
 * with one message line underneath. The setters store state and schedule a repaint, and the nested
 * box reads that state from its owner each time it paints. Error and helper both pass through
 * refresh(), which picks the text to show and its colour. Every measure of the floating label goes
 * through floatingLabel(), so the drawn text, the gap in the border and the width reported for a
 * whole label agree.
 */
#include "components/OutlinedField.h"

#include "components/WrappingLabel.h"

#include "components/Kit.h"
#include "components/PaintedCaptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace halix::ui {

namespace {
constexpr int kLabelBand = 8; // half of the floating label's height, above the border
constexpr int kPadding = 16;
constexpr int kBorder = 1;
constexpr int kGapMargin = 4; // the border's gap on either side of the floating label

QFont floatingFont()
{
    return appFont(12);
}
} // namespace

class OutlinedField::Box : public QWidget, public PaintedCaptions
{
public:
    explicit Box(OutlinedField* owner) : QWidget(owner), m_owner(owner) {}

    // The label, floating in the border's gap or resting inside the frame; cut with "…" where
    // the frame is too narrow for it.
    QList<Caption> paintedCaptions() const override
    {
        // At most one caption comes back, and paintEvent() draws from this same list, so what is
        // reported is what is painted.
        const QString& label = m_owner->m_label;
        if (label.isEmpty())
            return {};
        QTextOption option(Qt::AlignVCenter | Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        if (m_owner->m_floating) {
            const QRectF room = floatingRoom();
            return {{m_owner->floatingLabel(room.width()).text, floatingFont(), room, option}};
        }
        const QFont font = appFont(16);
        const QRectF room = frame().adjusted(kPadding, 0, -kPadding, 0);
        return {{QFontMetricsF(font).elidedText(label, Qt::ElideRight, room.width()), font, room, option}};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor line = color(colors::midGrey);
        // An error outranks focus for the colour, while the pen's width below follows focus alone:
        // a focused field with an error gets a 2 pixel line in the error colour.
        if (!m_owner->m_error.isEmpty())
            line = color(colors::error);
        else if (m_owner->m_focused)
            line = color(colors::primary);
        const bool enabled = isEnabled();
        if (!enabled)
            line.setAlpha(90);

        const QRectF frame = this->frame();
        QPainterPath border;
        border.addRoundedRect(frame, 10, 10);
        const QList<Caption> captions = paintedCaptions();
        const QPen pen(line, m_owner->m_focused ? 2 : 1);
        if (!captions.isEmpty() && m_owner->m_floating) {
            const Caption& label = captions.first();
            // Leave a gap in the border for the label.
            const qreal width = m_owner->floatingLabel(label.room.width()).width + 2 * kGapMargin;
            QPainterPath gap;
            gap.addRect(QRectF(frame.left() + kPadding - kGapMargin, 0, width, kLabelBand * 2 + 2));
            // The clip must be gone before the label is drawn, because the label lies exactly in
            // the area that is cut out; restore() lifts it.
            painter.save();
            QPainterPath clip;
            clip.addRect(QRectF(rect()));
            painter.setClipPath(clip.subtracted(gap));
            painter.setPen(pen);
            painter.drawPath(border);
            painter.restore();
            painter.setFont(label.font);
            painter.setPen(line);
            painter.drawText(label.room, label.text, label.option);
        } else {
            painter.setPen(pen);
            painter.drawPath(border);
            for (const Caption& label : captions) {
                QColor resting = color(colors::midGrey);
                if (!enabled)
                    resting.setAlpha(110);
                painter.setFont(label.font);
                painter.setPen(resting);
                painter.drawText(label.room, label.text, label.option);
            }
        }
    }

private:
    // The top edge sits lower by kLabelBand, so a floating label 16 high, starting at y = 0, is
    // centred about on the border line.
    QRectF frame() const { return QRectF(rect()).adjusted(kBorder, kLabelBand + kBorder, -kBorder, -kBorder); }
    QRectF floatingRoom() const
    {
        const QRectF frame = this->frame();
        return QRectF(frame.left() + kPadding, 0, frame.width() - 2 * kPadding, kLabelBand * 2);
    }

    OutlinedField* m_owner;
};

OutlinedField::OutlinedField(QWidget* parent) : QWidget(parent), m_box(new Box(this)), m_row(new QHBoxLayout)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    outer->setSpacing(2);
    // Box is only declared in the header, so the inline box() needs this copy, already converted
    // to QWidget*.
    m_boxWidget = m_box;
    auto* boxLayout = new QHBoxLayout(m_box);
    // The controls start 20 from the top and end 12 from the bottom; with the frame at 9 and 1,
    // that is 11 inside it on both sides.
    boxLayout->setContentsMargins(kPadding, kLabelBand + kPadding - 4, 8, kPadding - 4);
    boxLayout->setSpacing(4);
    boxLayout->addLayout(m_row, 1);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    outer->addWidget(m_box);

    m_message = new WrappingLabel(this);
    m_message->setContentsMargins(16, 0, 16, 0);
    m_message->setFont(appFont(12));
    // Hidden, the line takes no room in the layout; refresh() shows it once there is text.
    m_message->hide();
    outer->addWidget(m_message);
}

void OutlinedField::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateGeometry(); // rows that place fields by their labels' widths lay out again
    m_box->update();
}

void OutlinedField::setFloating(bool floating)
{
    if (m_floating == floating)
        return;
    m_floating = floating;
    m_box->update();
}

void OutlinedField::setFocused(bool focused)
{
    m_focused = focused;
    m_box->update();
}

void OutlinedField::setError(const QString& error)
{
    m_error = error;
    refresh();
}

void OutlinedField::setHelper(const QString& helper)
{
    m_helper = helper;
    refresh();
}

OutlinedField::FloatingLabel OutlinedField::floatingLabel(qreal room) const
{
    const QFontMetricsF metrics(floatingFont());
    const qreal whole = metrics.horizontalAdvance(m_label);
    // Text that fits is returned untouched; otherwise the cut text is measured again, so the
    // border's gap fits what is drawn and not the whole label.
    if (whole <= room)
        return {m_label, whole};
    const QString cut = metrics.elidedText(m_label, Qt::ElideRight, room);
    return {cut, metrics.horizontalAdvance(cut)};
}

int OutlinedField::widthForWholeLabel() const
{
    // The frame's border on both sides and the label's padding.
    return int(std::ceil(floatingLabel(QWIDGETSIZE_MAX).width)) + 2 * kPadding + 2 * kBorder;
}

QString OutlinedField::message() const
{
    // isHidden() tells whether the line itself was hidden, so the text is also returned while the
    // whole field is not on screen yet.
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void OutlinedField::refresh()
{
    const bool isError = !m_error.isEmpty();
    // The helper stays stored while an error covers it, and comes back when the error is set to an
    // empty string.
    const QString shown = isError ? m_error : m_helper;
    m_message->setText(shown);
    m_message->setStyleSheet(QStringLiteral("color: %1;")
                                 .arg((isError ? color(colors::error) : color(colors::midGrey)).name(QColor::HexArgb)));
    m_message->setVisible(!shown.isEmpty());
    m_box->update();
}

} // namespace halix::ui
