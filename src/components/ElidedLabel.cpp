#include "components/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>

namespace halix::ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text, const QString& keptTail)
{
    m_full = text;
    m_tail = keptTail;
    setToolTip(text + keptTail);
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_full + m_tail) + 2, fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…") + m_tail) + 2, fontMetrics().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
        updateGeometry();
    }
}

void ElidedLabel::elide()
{
    if (m_tail.isEmpty()) {
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width())));
        return;
    }
    const QFontMetricsF metrics(font());
    // A centred line may start between pixels: one pixel is kept spare.
    const qreal room = contentsRect().width() - ((alignment() & Qt::AlignHCenter) ? 1 : 0);
    QString text = m_full;
    if (metrics.horizontalAdvance(m_full + m_tail) > room)
        text = metrics.elidedText(m_full, Qt::ElideRight, std::max(0.0, room - metrics.horizontalAdvance(m_tail)));
    QLabel::setText(text + m_tail);
}

} // namespace halix::ui
