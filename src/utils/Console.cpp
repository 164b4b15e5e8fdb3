#include "utils/Console.h"

#include "utils/SecretMask.h"

#include <QLoggingCategory>

namespace halix {

Q_LOGGING_CATEGORY(lcHalix, Console::kCategory)

QString Console::shown(const QString& line)
{
    if (line.size() <= kMaxLineChars)
        return SecretMask().maskedText(line);
    qsizetype head = kMaxLineChars;
    if (line.at(head - 1).isHighSurrogate())
        --head;
    // Masked before the note is added: a secret value cut short is masked to the cut.
    return SecretMask().maskedText(line.left(head)) +
           QStringLiteral("… <%1 of %2 characters cut>").arg(line.size() - head).arg(line.size());
}

void Console::write(const QString& line)
{
    qCInfo(lcHalix).noquote() << shown(line);
}

} // namespace halix
