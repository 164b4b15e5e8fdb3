#pragma once

#include "models/Contact.h"

#include <QPixmap>
#include <QString>

namespace halix::ui {

// The picture of a contact: its photo in a circle, or its initials in bold.
class ContactAvatar
{
public:
    // The first letter of the first name in upper case ("?" without one), then the first
    // letter of the name in upper case (nothing without one).
    static QString initials(const models::Contact& contact);

    // A circle of `radius` holding the photo, or the initials in bold at `fontPixels`.
    static QPixmap pixmap(const models::Contact& contact, int radius, int fontPixels);
};

} // namespace halix::ui
