#include "components/OutlinedField.h"

#include "components/WrappingLabel.h"

#include "components/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

namespace {
constexpr int kLabelBand = 8; // half of the floating label's height, above the border
constexpr int kPadding = 16;
} // namespace

class OutlinedField::Box : public QWidget
{
public:
    explicit Box(OutlinedField* owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor line = color(colors::midGrey);
        if (!m_owner->m_error.isEmpty())
            line = color(colors::error);
        else if (m_owner->m_focused)
            line = color(colors::primary);
        const bool enabled = isEnabled();
        if (!enabled)
            line.setAlpha(90);

        const QRectF frame = QRectF(rect()).adjusted(1, kLabelBand + 1, -1, -1);
        QPainterPath border;
        border.addRoundedRect(frame, 10, 10);

        const QString& label = m_owner->m_label;
        QFont small = appFont(12);
        const QFontMetricsF fm(small);
        if (!label.isEmpty() && m_owner->m_floating) {
            // Leave a gap in the border for the label.
            const qreal width = fm.horizontalAdvance(label) + 8;
            QPainterPath gap;
            gap.addRect(QRectF(frame.left() + 12, 0, width, kLabelBand * 2 + 2));
            painter.save();
            QPainterPath clip;
            clip.addRect(QRectF(rect()));
            painter.setClipPath(clip.subtracted(gap));
            painter.setPen(QPen(line, m_owner->m_focused ? 2 : 1));
            painter.drawPath(border);
            painter.restore();
            painter.setFont(small);
            painter.setPen(line);
            painter.drawText(QRectF(frame.left() + 16, 0, width, kLabelBand * 2), Qt::AlignVCenter | Qt::AlignLeft,
                             label);
        } else {
            painter.setPen(QPen(line, m_owner->m_focused ? 2 : 1));
            painter.drawPath(border);
            if (!label.isEmpty()) {
                QColor resting = color(colors::midGrey);
                if (!enabled)
                    resting.setAlpha(110);
                painter.setFont(appFont(16));
                painter.setPen(resting);
                painter.drawText(frame.adjusted(kPadding, 0, -kPadding, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            }
        }
    }

private:
    OutlinedField* m_owner;
};

OutlinedField::OutlinedField(QWidget* parent) : QWidget(parent), m_box(new Box(this)), m_row(new QHBoxLayout)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    outer->setSpacing(2);
    m_boxWidget = m_box;
    auto* boxLayout = new QHBoxLayout(m_box);
    boxLayout->setContentsMargins(kPadding, kLabelBand + kPadding - 4, 8, kPadding - 4);
    boxLayout->setSpacing(4);
    boxLayout->addLayout(m_row, 1);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    outer->addWidget(m_box);

    m_message = new WrappingLabel(this);
    m_message->setContentsMargins(16, 0, 16, 0);
    m_message->setFont(appFont(12));
    m_message->hide();
    outer->addWidget(m_message);
}

void OutlinedField::setLabel(const QString& label)
{
    m_label = label;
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

QString OutlinedField::message() const
{
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void OutlinedField::refresh()
{
    const bool isError = !m_error.isEmpty();
    const QString shown = isError ? m_error : m_helper;
    m_message->setText(shown);
    m_message->setStyleSheet(QStringLiteral("color: %1;")
                                 .arg((isError ? color(colors::error) : color(colors::midGrey)).name(QColor::HexArgb)));
    m_message->setVisible(!shown.isEmpty());
    m_box->update();
}

} // namespace halix::ui
