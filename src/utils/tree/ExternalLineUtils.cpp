/*
 * Prepares new external lines: newLine combines a free login, a password and the placeholder
 * number, and leaves adding the line to the caller.
 */
#include "utils/tree/ExternalLineUtils.h"

#include "utils/Console.h"
#include "utils/PasswordUtils.h"

#include <QRegularExpression>

namespace halix {

QString ExternalLineUtils::nextLogin(const QList<TreeChildPBXUser>& lines)
{
    // The list is finite, so a free number is always reached: DEFAULT_0 and DEFAULT_2 in use give
    // DEFAULT_1. Several lines made in a row need each one added to `lines` first, or the logins
    // repeat.
    for (qsizetype n = 0;; ++n) {
        const QString login = QStringLiteral("DEFAULT_") + QString::number(n);
        const bool used = std::any_of(lines.cbegin(), lines.cend(),
                                      [&](const TreeChildPBXUser& line) { return line.login == login; });
        if (!used)
            return login;
    }
}

QString ExternalLineUtils::defaultPassword()
{
    const QString configured = qEnvironmentVariable(kPasswordSetting);
    if (!configured.isEmpty()) {
        static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
        if (nineDigits.match(configured).hasMatch())
            return configured;
        // The message names the setting without its value, which keeps a mistyped password off the
        // console.
        Console::write(QStringLiteral("%1 ignored: nine digits expected").arg(QLatin1String(kPasswordSetting)));
    }
    return PasswordUtils::generatePassword(9, true);
}

TreeChildPBXUser ExternalLineUtils::newLine(const QList<TreeChildPBXUser>& lines)
{
    TreeChildPBXUser line;
    line.login = nextLogin(lines);
    line.password = defaultPassword();
    line.sda = QString::fromLatin1(kPlaceholderSda);
    return line;
}

} // namespace halix
