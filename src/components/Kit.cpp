/*
 * Serves widgets their translated texts, through getTranslation, and fonts of one family sized in
 * pixels, not points.
 */
#include "components/Kit.h"

#include "i18n/Translation.h"

#include <QFontDatabase>

namespace halix::ui {

QString translate(const QString& key, const QStringList& values)
{
    return getTranslation(key, values);
}

QFont appFont(int pixelSize, bool bold)
{
    QFont f(kFontFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace halix::ui
