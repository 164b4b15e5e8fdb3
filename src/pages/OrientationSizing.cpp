#include "pages/OrientationSizing.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace halix::ui {

namespace {

// The card's place in its area's layout: while the window is wide, the card prefers its wide
// width, so that the centring alignment gives it that width (bounded by the area) rather than
// its content's.
class WideCardItem : public QWidgetItemV2
{
public:
    WideCardItem(QWidget* card, int wideWidth) : QWidgetItemV2(card), m_wideWidth(wideWidth) {}

    QSize sizeHint() const override
    {
        QSize hint = QWidgetItemV2::sizeHint();
        if (!isEmpty() && !OrientationSizing::isNarrow(widget()))
            hint.setWidth(std::max(hint.width(), std::min(m_wideWidth, maximumSize().width())));
        return hint;
    }

private:
    int m_wideWidth;
};

} // namespace

OrientationSizing::OrientationSizing(QWidget* card, QSize wide, std::optional<int> narrowHeight)
    : QObject(card), m_card(card), m_wide(wide), m_narrowHeight(narrowHeight)
{
    card->installEventFilter(this);
    if (QWidget* area = card->parentWidget())
        area->installEventFilter(this);
    apply();
}

bool OrientationSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (m_card && watched == m_card && event->type() == QEvent::ParentChange) {
        if (QWidget* area = m_card->parentWidget())
            area->installEventFilter(this);
        apply();
    } else if (m_card && watched == m_card->parentWidget() && event->type() == QEvent::Resize) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

bool OrientationSizing::isNarrow(const QWidget* card)
{
    const QWidget* window = card ? card->window() : nullptr;
    return window && window != card && window->width() <= window->height();
}

void OrientationSizing::apply()
{
    if (!m_card)
        return;
    QWidget* area = m_card->parentWidget();
    QLayout* layout = area ? area->layout() : nullptr;
    if (!isNarrow(m_card)) {
        // The wide width as a bound, not a minimum: a minimum would hold the window at the card's
        // width while it is resized narrower.
        m_card->setMinimumWidth(0);
        m_card->setMaximumWidth(m_wide.width());
        m_card->setSizePolicy(QSizePolicy::Expanding, m_card->sizePolicy().verticalPolicy());
        if (m_wide.height() > 0)
            m_card->setFixedHeight(m_wide.height());
        if (layout) {
            useWideItem(layout);
            layout->setAlignment(m_card, Qt::AlignCenter);
        }
        return;
    }
    // Fills the area's width; no minimum width, so that the window can narrow further.
    m_card->setMinimumWidth(0);
    m_card->setMaximumWidth(QWIDGETSIZE_MAX);
    if (m_narrowHeight)
        m_card->setFixedHeight(*m_narrowHeight);
    if (layout)
        layout->setAlignment(m_card, Qt::AlignVCenter);
}

void OrientationSizing::useWideItem(QLayout* layout)
{
    auto* box = qobject_cast<QBoxLayout*>(layout);
    const int index = box ? box->indexOf(m_card) : -1;
    if (index < 0 || dynamic_cast<WideCardItem*>(box->itemAt(index)))
        return;
    const int stretch = box->stretch(index);
    delete box->takeAt(index);
    box->insertItem(index, new WideCardItem(m_card, m_wide.width()));
    box->setStretch(index, stretch);
}

} // namespace halix::ui
