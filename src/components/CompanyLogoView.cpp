/*
 * Follows the logo holder and shows its current logo. Each change goes through refresh(), which
 * drops what was shown and then sets up one of two forms: a child icon in the layout for the
 * default logo, or a pixmap that the paint event draws. The size hints and imageRect() read the
 * same two members, so loading, failure and unreadable image data leave the view empty.
 */
#include "components/CompanyLogoView.h"

#include "components/DiscardWidget.h"
#include "components/GradientIcon.h"
#include "controllers/LogoController.h"
#include "state/Container.h"

#include <QHBoxLayout>
#include <QPainter>

namespace halix::ui {

CompanyLogoView::CompanyLogoView(state::Container& ref, int height, QWidget* parent)
    : QWidget(parent), m_ref(ref), m_height(height)
{
    setObjectName(QStringLiteral("companyLogo"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto& logo = ref.get(logoControllerProvider);
    m_subscription = logo.listen([this] { refresh(); });
    // Shows the state the holder already has, without waiting for a change.
    refresh();
}

QSize CompanyLogoView::sizeHint() const
{
    if (m_image.isNull())
        return m_content ? m_content->sizeHint().expandedTo(QSize(0, m_height)) : QSize(0, m_height);
    // At height 100, a 1000 x 500 image prefers 200 x 100. A 1000 x 100 one is limited by the
    // width to 468 x 46, then raised to the full height. The minimum of 1 keeps a very tall image
    // from rounding to no width.
    return m_image.size().scaled(QSize(kPreferredWidth, m_height), Qt::KeepAspectRatio).expandedTo(QSize(1, m_height));
}

QSize CompanyLogoView::minimumSizeHint() const
{
    // The image shrinks with the room it is given.
    return m_content ? m_content->minimumSizeHint() : QSize(0, m_height);
}

QRectF CompanyLogoView::imageRect() const
{
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return {};
    const QSizeF room(width(), height());
    const QSizeF drawn = QSizeF(m_image.size()).scaled(room, Qt::KeepAspectRatio);
    // A 400 x 200 image in a room of 300 x 100 is drawn 200 x 100, starting at x = 50.
    return QRectF(QPointF((room.width() - drawn.width()) / 2, (room.height() - drawn.height()) / 2), drawn);
}

QList<QRectF> CompanyLogoView::paintedPictures() const
{
    const QRectF drawn = imageRect();
    return drawn.isEmpty() ? QList<QRectF>{} : QList<QRectF>{drawn};
}

void CompanyLogoView::paintEvent(QPaintEvent*)
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
}

void CompanyLogoView::refresh()
{
    discardWidget(m_content);
    // Reset before the early return below, so the size hints do not use the discarded widget.
    m_content = nullptr;
    m_image = QPixmap();
    const auto& state = m_ref.get(logoControllerProvider).get();
    if (state.loading || state.hasError() || !state.value) {
        updateGeometry();
        update();
        return;
    }
    if (state.value->isDefault()) {
        m_content = new GradientIcon(SVGIcon::cloud_check, std::min(160, m_height));
        layout()->addWidget(m_content);
        static_cast<QHBoxLayout*>(layout())->setAlignment(m_content, Qt::AlignCenter);
    } else {
        QPixmap image;
        // Bytes that do not decode leave m_image null, and nothing is drawn.
        if (image.loadFromData(state.value->bytes))
            m_image = image;
    }
    // The size hint depends on the logo, so the layout has to ask for it again.
    updateGeometry();
    update();
}

} // namespace halix::ui
