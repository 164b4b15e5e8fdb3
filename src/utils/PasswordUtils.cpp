/*
 * Draws random passwords from an alphabet and settles a new group's voicemail code, taking it from
 * the environment when it is well formed and drawing one otherwise.
 */
#include "utils/PasswordUtils.h"

#include "utils/Console.h"

#include <QRandomGenerator>

namespace halix {

namespace {

// Compares with ASCII '0' to '9' because QChar::isDigit also accepts the digits of other scripts.
bool isFourDigits(const QString& s)
{
    if (s.size() != 4)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString PasswordUtils::generatePassword(int length, bool numbersOnly)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    static const QString digits = QStringLiteral("0123456789");
    const QString& alphabet = numbersOnly ? digits : letters;
    QString password;
    // A negative length reserves nothing and skips the loop, so the password comes back empty.
    password.reserve(qMax(length, 0));
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        password.append(alphabet.at(random->bounded(int(alphabet.size()))));
    return password;
}

QString PasswordUtils::defaultGroupVoicemailCode()
{
    static const char* const kSetting = "HALIX_GROUP_VOICEMAIL_CODE";
    const QString configured = qEnvironmentVariable(kSetting);
    if (!configured.isEmpty()) {
        if (isFourDigits(configured))
            return configured;
        // A value such as "12a4" or "12345" is reported here, then falls through to a drawn code.
        Console::write(QStringLiteral("HALIX_GROUP_VOICEMAIL_CODE ignoré : quatre chiffres attendus"));
    }
    return PasswordUtils::generatePassword(4, true);
}

} // namespace halix
