#pragma once

#include "models/tree/TreeChildPBXUser.h"

#include <QList>

namespace halix {

// New lines of a site's external PBX link.
class ExternalLineUtils
{
public:
    // The setting that gives new lines their password (nine digits).
    static constexpr const char* kPasswordSetting = "HALIX_EXTERNAL_LINE_PASSWORD";
    // The placeholder number of a new line.
    static constexpr const char* kPlaceholderSda = "0123456789";

    // "DEFAULT_" and the smallest number from 0 that no line's login uses.
    static QString nextLogin(const QList<TreeChildPBXUser>& lines);
    // The password of the setting when it is nine digits (another value is ignored with a
    // console line), else nine random digits, new for each call.
    static QString defaultPassword();
    // A new line after `lines`: its login, the default password and the placeholder number.
    static TreeChildPBXUser newLine(const QList<TreeChildPBXUser>& lines);
};

} // namespace halix
