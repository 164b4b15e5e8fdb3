#include "utils/Console.h"

#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>
#include <utility>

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

// The line as shown, and whether it is withheld.
std::pair<QString, bool> shownLine(const SecretMask& mask, const QString& line)
{
    if (line.size() <= Console::kMaxLineChars) {
        QString shown = mask.maskedText(line);
        return revealsLiveSecret(mask, shown) ? std::pair{withheldLine(line.size()), true} : std::pair{shown, false};
    }
    qsizetype longest = 0;
    for (const QString& secret : mask.values())
        longest = std::max(longest, secret.size());
    qsizetype head = Console::kMaxLineChars;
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
        return {withheldLine(line.size()), true};
    return {shownHead + QStringLiteral("… <%1 of %2 characters cut>").arg(line.size() - head).arg(line.size()), false};
}

// The texts each source (a line's head) wrote last, as they were shown.
struct SourceWindow
{
    QStringList texts;
    qsizetype chars = 0;
};

struct SourceWindows
{
    QMutex mutex;
    QHash<QString, SourceWindow> bySource;
};

SourceWindows& sourceWindows()
{
    static SourceWindows shared;
    return shared;
}

} // namespace

QString Console::shown(const QString& line)
{
    return shownLine(SecretMask(SessionSecrets::all()), line).first;
}

void Console::write(const QString& line)
{
    write(QString(), line);
}

void Console::write(const QString& head, const QString& text)
{
    const SecretMask mask(SessionSecrets::all());
    auto [line, withheld] = shownLine(mask, head + text);
    {
        SourceWindows& all = sourceWindows();
        const QMutexLocker lock(&all.mutex);
        if (!all.bySource.contains(head) && all.bySource.size() >= kWindowSources)
            all.bySource.clear();
        SourceWindow& window = all.bySource[head];
        const QString shownText = line.mid(head.size());
        // Judged with what the source wrote just before: a secret cut across its lines withholds
        // the line that completes it.
        if (!withheld && !window.texts.isEmpty() &&
            revealsLiveSecret(mask, window.texts.join(QLatin1Char('\n')) + QLatin1Char('\n') + shownText)) {
            line = withheldLine(head.size() + text.size());
            withheld = true;
        }
        if (withheld) {
            window = {};
        } else {
            window.texts.append(shownText.right(kWindowChars));
            window.chars += window.texts.last().size();
            while (window.texts.size() > kWindowLines || window.chars > kWindowChars)
                window.chars -= window.texts.takeFirst().size();
        }
    }
    qCInfo(lcHalix).noquote() << line;
}

} // namespace halix
