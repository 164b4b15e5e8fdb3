/*
 * Derives the warning colour from amber, keeping its hue, saturation and alpha.
 */
#include "constants/Theme.h"

namespace halix {

QColor postalDarkColor()
{
    const QColor amber = QColor::fromRgba(kColorAmber);
    return QColor::fromHslF(amber.hslHueF(), amber.hslSaturationF(), 0.5f, amber.alphaF());
}

} // namespace halix
