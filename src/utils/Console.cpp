#include "utils/Console.h"

#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QLoggingCategory>

#include <algorithm>

namespace halix {

Q_LOGGING_CATEGORY(lcHalix, Console::kCategory)

namespace {

// A live secret long enough to mask, still standing escaped or encoded in what is shown.
bool revealsLiveSecret(const SecretMask& mask, const QString& shown)
{
    return mask.reveals(shown, SecretMask::kMinInnerSecretChars);
}

QString withheldLine(qsizetype characters)
{
    return QStringLiteral("<line of %1 characters withheld: it repeats a secret>").arg(characters);
}

} // namespace

QString Console::shown(const QString& line)
{
    const SecretMask mask(SessionSecrets::all());
    if (line.size() <= kMaxLineChars) {
        QString shown = mask.maskedText(line);
        return revealsLiveSecret(mask, shown) ? withheldLine(line.size()) : shown;
    }
    qsizetype longest = 0;
    for (const QString& secret : mask.values())
        longest = std::max(longest, secret.size());
    qsizetype head = kMaxLineChars;
    if (line.at(head - 1).isHighSurrogate())
        --head;
    // A live secret that starts before the cut is masked whole before the line is cut; a value
    // under a secret key cut short is masked to the cut.
    QString shownHead = mask.maskedText(line.left(head + longest));
    if (shownHead.size() > head) {
        qsizetype keep = head;
        if (shownHead.at(keep - 1).isHighSurrogate())
            --keep;
        shownHead.truncate(keep);
    }
    // An escaped or encoded secret that starts before the cut withholds the line.
    if (longest >= SecretMask::kMinInnerSecretChars &&
        revealsLiveSecret(mask, mask.maskedText(line.left(head + SecretMask::kSecretReach))))
        return withheldLine(line.size());
    return shownHead + QStringLiteral("… <%1 of %2 characters cut>").arg(line.size() - head).arg(line.size());
}

void Console::write(const QString& line)
{
    qCInfo(lcHalix).noquote() << shown(line);
}

} // namespace halix
