#pragma once

#include <QString>

namespace halix {

class PasswordUtils
{
public:
    // `length` characters drawn independently and uniformly from the system's secure random
    // source: decimal digits when `numbersOnly`, else A-Z, a-z and 0-9.
    static QString generatePassword(int length, bool numbersOnly = false);
};

} // namespace halix
