#pragma once

#include "models/DriverDataResume.h"

#include <QPixmap>

namespace halix {
class DriversResumeController;
}

namespace halix::ui {

// The picture of a catalogue entry: the downloaded softphone pictures, the ringing mobile
// icon for unified communication, else the entry's Base64 image; decoded once per driver.
class DriverPicture
{
public:
    // Null when the entry has nothing to show (or its softphone picture has not arrived).
    static QPixmap of(const DriversResumeController& catalogue, const models::DriverDataResume& entry, QSize box);
};

} // namespace halix::ui
