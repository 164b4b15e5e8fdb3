#include "utils/Console.h"

#include "utils/SecretMask.h"
#include "utils/SessionSecrets.h"

#include <QList>
#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>
#include <tuple>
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

QString joined(const QString& head, QStringView text)
{
    QString out;
    out.reserve(head.size() + text.size());
    out += head;
    out += text;
    return out;
}

qsizetype longestOf(const QStringList& texts)
{
    qsizetype longest = 0;
    for (const QString& text : texts)
        longest = std::max(longest, text.size());
    return longest;
}

// The line as shown, and whether it is withheld. `line` is the head of a line of `size`
// characters, long enough to judge what is shown of it.
std::pair<QString, bool> shownLine(const SecretMask& mask, const QString& line, qsizetype size)
{
    if (size <= Console::kMaxLineChars) {
        QString shown = mask.maskedText(line);
        return revealsLiveSecret(mask, shown) ? std::pair{withheldLine(size), true} : std::pair{shown, false};
    }
    const qsizetype longest = longestOf(mask.values());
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
        return {withheldLine(size), true};
    return {shownHead + QStringLiteral("… <%1 of %2 characters cut>").arg(size - head).arg(size), false};
}

// The values of the "key": value pairs of the JSON a text quotes, in order: a string's
// characters as written (to its end, or the text's), a number or a literal.
QList<std::pair<QString, QStringView>> fieldValues(QStringView text)
{
    constexpr qsizetype kMaxKeyChars = 64;
    QList<std::pair<QString, QStringView>> fields;
    const qsizetype n = text.size();
    for (qsizetype open = text.indexOf(QLatin1Char('"')); open >= 0 && open + 1 < n;) {
        qsizetype close = open + 1;
        while (close < n && close - open <= kMaxKeyChars && text[close] != QLatin1Char('"') &&
               text[close] != QLatin1Char('\\'))
            ++close;
        if (close >= n || text[close] != QLatin1Char('"')) {
            open = text.indexOf(QLatin1Char('"'), open + 1);
            continue;
        }
        qsizetype at = close + 1;
        while (at < n && text[at].isSpace())
            ++at;
        if (at >= n || text[at] != QLatin1Char(':')) {
            open = close; // the closing quote may open the next string
            continue;
        }
        ++at;
        while (at < n && text[at].isSpace())
            ++at;
        const QString key = text.sliced(open + 1, close - open - 1).toString();
        qsizetype end = at;
        if (at < n && text[at] == QLatin1Char('"')) {
            ++at;
            end = at;
            while (end < n && text[end] != QLatin1Char('"'))
                end += text[end] == QLatin1Char('\\') ? 2 : 1;
            end = std::min(end, n);
            fields.append({key, text.sliced(at, end - at)});
            open = end < n ? text.indexOf(QLatin1Char('"'), end + 1) : -1;
            continue;
        }
        while (end < n && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('.') ||
                           text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
            ++end;
        if (end > at)
            fields.append({key, text.sliced(at, end - at)});
        open = text.indexOf(QLatin1Char('"'), end);
    }
    return fields;
}

// What one source showed last: its texts, and the values of each field it quoted, joined.
struct SourceWindow
{
    QStringList texts;
    qsizetype chars = 0;
    QList<std::pair<QString, QString>> fields; // the field written to last comes last
};

struct Failure
{
    QString text;
    QString brief;
};

struct ConsoleState
{
    QMutex mutex;
    QList<std::pair<QString, SourceWindow>> sources; // the source written to last comes last
    QList<Failure> failures;                         // the failure written last comes first
};

ConsoleState& consoleState()
{
    static ConsoleState shared;
    return shared;
}

// Moves the entry of `key` to the end, made when missing; the first entry goes past `most`.
template <typename Value> Value& touched(QList<std::pair<QString, Value>>& entries, const QString& key, qsizetype most)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != entries.end()) {
        std::rotate(found, found + 1, entries.end());
    } else {
        if (entries.size() >= most)
            entries.removeFirst();
        entries.append({key, Value()});
    }
    return entries.last().second;
}

// `text` with at most its last `keep` characters, never from the middle of a pair.
void keepLast(QString& text, qsizetype keep)
{
    if (text.size() <= keep)
        return;
    qsizetype from = text.size() - keep;
    if (text.at(from).isLowSurrogate())
        ++from;
    text.remove(0, from);
}

// Whether `shown`, as its source's next text, completes a secret with what the source showed
// before; if not, the source keeps it.
bool completesASecret(const SecretMask& mask, SourceWindow& window, const QString& shown)
{
    const QList<std::pair<QString, QStringView>> fields = fieldValues(shown);
    if (!window.texts.isEmpty() &&
        revealsLiveSecret(mask, window.texts.join(QLatin1Char('\n')) + QLatin1Char('\n') + shown))
        return true;
    for (const auto& [key, value] : fields) {
        const auto found = std::find_if(window.fields.cbegin(), window.fields.cend(),
                                        [&](const auto& field) { return field.first == key; });
        if (found != window.fields.cend() && revealsLiveSecret(mask, joined(found->second, value)))
            return true;
    }
    const qsizetype keep = std::max(Console::kMinWindowChars, 2 * longestOf(mask.values()));
    window.texts.append(shown.right(keep));
    window.chars += window.texts.last().size();
    while (window.chars - window.texts.first().size() >= keep)
        window.chars -= window.texts.takeFirst().size();
    for (const auto& [key, value] : fields) {
        QString& joined = touched(window.fields, key, Console::kWindowFields);
        joined += value;
        keepLast(joined, keep);
    }
    return false;
}

void writeLine(const QString& source, const QString& head, QStringView text, const Failure* failure)
{
    const SecretMask mask(SessionSecrets::all());
    QString shown;
    {
        ConsoleState& state = consoleState();
        const QMutexLocker lock(&state.mutex);
        // Only the head of a long text is read: what a line shows, what may hold a secret that
        // starts within it, and what may repeat a failure written before.
        qsizetype longestFailure = 0;
        if (!failure)
            for (const Failure& written : state.failures)
                longestFailure = std::max(longestFailure, written.text.size());
        const qsizetype read = Console::kMaxLineChars + SecretMask::kSecretReach + longestOf(mask.values());
        QString line = joined(head, text.left(read + longestFailure));
        qsizetype size = head.size() + text.size();
        if (!failure) {
            // A failure written before is named by its brief.
            for (const Failure& written : state.failures) {
                const qsizetype before = line.size();
                line.replace(written.text, written.brief);
                size -= before - line.size();
            }
            line.truncate(head.size() + read);
        }
        bool withheld = false;
        std::tie(shown, withheld) = shownLine(mask, line, size);
        if (!withheld &&
            completesASecret(mask, touched(state.sources, source, Console::kWindowSources), shown.mid(head.size())))
            shown = withheldLine(size);
        if (failure) {
            state.failures.removeIf([&](const Failure& written) { return written.text == failure->text; });
            state.failures.prepend(*failure);
            if (state.failures.size() > Console::kRememberedFailures)
                state.failures.removeLast();
        }
    }
    qCInfo(lcHalix).noquote() << shown;
}

} // namespace

QString Console::shown(const QString& line)
{
    const SecretMask mask(SessionSecrets::all());
    const qsizetype read = kMaxLineChars + SecretMask::kSecretReach + longestOf(mask.values());
    return shownLine(mask, line.left(read), line.size()).first;
}

void Console::write(const QString& line)
{
    writeLine(QString(), QString(), line, nullptr);
}

void Console::write(const QString& head, QStringView text)
{
    writeLine(head, head, text, nullptr);
}

void Console::write(const QString& source, const QString& head, QStringView text)
{
    writeLine(source, head, text, nullptr);
}

void Console::writeFailure(const QString& source, const QString& head, QStringView text, const QString& brief)
{
    const Failure failure{joined(head, text), brief};
    writeLine(source, head, text, &failure);
}

void Console::startAnew()
{
    ConsoleState& state = consoleState();
    const QMutexLocker lock(&state.mutex);
    state.sources.clear();
    state.failures.clear();
}

} // namespace halix
