#pragma once

#include <QString>

namespace halix {

class PasswordUtils
{
public:
    // `length` characters drawn independently and uniformly from the system's secure random
    // source: decimal digits when `numbersOnly`, else A-Z, a-z and 0-9.
    static QString generatePassword(int length, bool numbersOnly = false);

    // The voicemail password of a new group: the deployment setting
    // HALIX_GROUP_VOICEMAIL_CODE when it holds four digits, otherwise four random digits
    // from the system's secure source, drawn anew at each call.
    static QString defaultGroupVoicemailCode();
};

} // namespace halix
