#include "utils/PasswordUtils.h"

#include <QRandomGenerator>

namespace halix {

QString PasswordUtils::generatePassword(int length, bool numbersOnly)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    static const QString digits = QStringLiteral("0123456789");
    const QString& alphabet = numbersOnly ? digits : letters;
    QString password;
    password.reserve(qMax(length, 0));
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        password.append(alphabet.at(random->bounded(int(alphabet.size()))));
    return password;
}

} // namespace halix
