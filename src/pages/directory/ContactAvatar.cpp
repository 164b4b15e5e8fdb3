/*
 * Renders a contact as a round picture on a transparent square: the photo cropped to the circle,
 * or a grey disc carrying the initials when the photo is null. Nothing is kept between calls, so
 * callers that redraw often have to remember the result themselves.
 */
#include "pages/directory/ContactAvatar.h"

#include "components/Kit.h"

#include <QPainter>
#include <QPainterPath>

namespace halix::ui {

QString ContactAvatar::initials(const models::Contact& contact)
{
    QString text = contact.firstname.isEmpty() ? QStringLiteral("?") : contact.firstname.left(1).toUpper();
    if (!contact.name.isEmpty())
        text += contact.name.left(1).toUpper();
    return text;
}

QPixmap ContactAvatar::pixmap(const models::Contact& contact, int radius, int fontPixels)
{
    const int side = radius * 2;
    QPixmap made(side, side);
    made.fill(Qt::transparent);
    QPainter painter(&made);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    if (!contact.photo.isNull()) {
        painter.setClipPath(circle);
        const QImage scaled =
            contact.photo.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Expanding covers the square and overflows one axis, so the offset is zero or negative
        // and centres the crop: a 200x100 photo at side 128 scales to 256x128 and is drawn at x =
        // -64.
        painter.drawImage(QPoint((side - scaled.width()) / 2, (side - scaled.height()) / 2), scaled);
        return made;
    }
    painter.fillPath(circle, color(colors::lightGrey));
    painter.setPen(color(colors::darkSlate));
    painter.setFont(appFont(fontPixels, true));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, initials(contact));
    return made;
}

} // namespace halix::ui
