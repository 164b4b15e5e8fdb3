/*
 * Picks a catalogue entry's picture by its name first and from its own image data last, and gives
 * a null pixmap when there is nothing to draw. Encoded image bytes pass through one static cache,
 * so repeated requests for the same bytes and box are not decoded and scaled again.
 */
#include "components/DriverPicture.h"

#include "components/IconPainter.h"
#include "constants/Constants.h"
#include "controllers/site/devices/DriversResumeController.h"

#include <QHash>

namespace halix::ui {

namespace {

QPixmap scaled(const QByteArray& bytes, QSize box)
{
    QPixmap picture;
    if (!picture.loadFromData(bytes))
        return {};
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Decoded pictures by source bytes and box.
QPixmap cached(const QByteArray& bytes, QSize box)
{
    static QHash<QString, QPixmap> cache;
    // The key holds a hash and the byte count in place of the bytes: 5000 bytes in a 40 x 30 box
    // give a key ending in ":5000:40x30".
    const QString key = QString::number(qHash(bytes)) + QLatin1Char(':') + QString::number(bytes.size()) +
                        QLatin1Char(':') + QString::number(box.width()) + QLatin1Char('x') +
                        QString::number(box.height());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 256)
        cache.clear();
    const QPixmap made = scaled(bytes, box);
    // Bytes that fail to decode are stored too, as a null pixmap, so they are not tried again on
    // each request.
    cache.insert(key, made);
    return made;
}

} // namespace

QPixmap DriverPicture::of(const DriversResumeController& catalogue, const models::DriverDataResume& entry, QSize box)
{
    if (entry.name == QStringLiteral("SoftPhone VD"))
        return catalogue.softphoneVDImage() ? cached(*catalogue.softphoneVDImage(), box) : QPixmap();
    if (entry.name == QStringLiteral("SoftPhone VM"))
        return catalogue.softphoneVMImage() ? cached(*catalogue.softphoneVMImage(), box) : QPixmap();
    if (isComUnififee(entry.name)) {
        // A box 60 high gives a 40 pixel icon, one 24 high gives 24.
        const int side = qMin(40, box.height());
        return iconPixmap(Icon::mobile_ringing, color(colors::primary), {side, side});
    }
    if (entry.imageData && !entry.imageData->isEmpty())
        return cached(QByteArray::fromBase64(entry.imageData->toLatin1()), box);
    return {};
}

} // namespace halix::ui
