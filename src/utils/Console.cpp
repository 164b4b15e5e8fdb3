#include "utils/Console.h"

#include "utils/SecretMask.h"
#include "utils/SecretPatterns.h"
#include "utils/SessionSecrets.h"

#include <QHash>
#include <QList>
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

QString joined(QStringView head, QStringView text)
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

// The first `chars` characters of `text`, never ending inside a pair.
qsizetype pairSafeCut(QStringView text, qsizetype chars)
{
    if (chars >= text.size())
        return text.size();
    return chars > 0 && text.at(chars - 1).isHighSurrogate() ? chars - 1 : chars;
}

// A line as judged: what is shown of it, whether it is withheld, and its text masked as far as it
// is shown (without the note of what was cut), shown or not.
struct JudgedLine
{
    QString shown;
    bool withheld = false;
    QString masked;
};

// `line` is the head of a line of `size` characters, long enough to judge what is shown of it.
JudgedLine judged(const SecretMask& mask, const QString& line, qsizetype size)
{
    if (size <= Console::kMaxLineChars && line.size() == size) {
        QString masked = mask.maskedText(line);
        if (revealsLiveSecret(mask, masked))
            return {withheldLine(size), true, std::move(masked)};
        return {masked, false, masked};
    }
    const qsizetype longest = longestOf(mask.values());
    const qsizetype head = pairSafeCut(line, Console::kMaxLineChars);
    // A live secret that starts before the cut is masked whole before the line is cut; a value
    // under a secret key cut short is masked to the cut.
    QString masked = mask.maskedText(line.left(head + longest));
    masked.truncate(pairSafeCut(masked, head));
    // An escaped or encoded secret that starts before the cut withholds the line.
    if (longest >= SecretMask::kMinInnerSecretChars &&
        revealsLiveSecret(mask, mask.maskedText(line.left(head + SecretMask::kSecretReach))))
        return {withheldLine(size), true, std::move(masked)};
    return {masked + QStringLiteral("… <%1 of %2 characters cut>").arg(size - head).arg(size), false, masked};
}

// A JSON key as its reader reads it: \uXXXX and the one-letter escapes decoded.
QString keyRead(QStringView key)
{
    if (!key.contains(QLatin1Char('\\')))
        return key.toString();
    QString out;
    for (qsizetype at = 0; at < key.size(); ++at) {
        if (key[at] != QLatin1Char('\\') || at + 1 >= key.size()) {
            out += key[at];
            continue;
        }
        bool hex = false;
        const ushort unit = at + 5 < key.size() && key[at + 1] == QLatin1Char('u')
                                ? key.sliced(at + 2, 4).toUShort(&hex, 16)
                                : ushort(0);
        if (hex) {
            out += QChar(unit);
            at += 5;
        } else {
            out += key[++at];
        }
    }
    return out;
}

// The values of the "key": value pairs of the JSON a text quotes, in order: a string's
// characters as written (to its end, or the text's), a number or a literal; keys as read.
QList<std::pair<QString, QStringView>> fieldValues(QStringView text)
{
    constexpr qsizetype kMaxKeyChars = 64;
    QList<std::pair<QString, QStringView>> fields;
    const qsizetype n = text.size();
    for (qsizetype open = text.indexOf(QLatin1Char('"')); open >= 0 && open + 1 < n;) {
        qsizetype close = open + 1;
        while (close < n && close - open <= kMaxKeyChars && text[close] != QLatin1Char('"'))
            close += text[close] == QLatin1Char('\\') ? 2 : 1;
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
        const QString key = keyRead(text.sliced(open + 1, close - open - 1));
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

// How many characters of what a stream was given, shown or withheld, judge what comes next: too few
// to hold a secret on their own, enough to tell that the next text goes on with one that a
// withheld text completed.
constexpr qsizetype kHeardChars = SecretPatterns::kSliceChars - 1;

// One stream of text a person reads: what it showed last, and the last characters it was given.
struct Stream
{
    QString shown;
    QString heard;

    // Whether `text`, next in the stream, completes a secret with what came before: with what it
    // showed, or going on with a secret that what it was given holds (withheld, so none of it
    // was shown).
    bool completes(const SecretMask& mask, QStringView text) const
    {
        if (!shown.isEmpty() && revealsLiveSecret(mask, joined(shown, text)))
            return true;
        return !heard.isEmpty() && revealsLiveSecret(mask, joined(heard, text)) && !revealsLiveSecret(mask, heard);
    }
    // Takes `text`, shown or not; `after` follows it in what is shown (a line break after a line).
    void take(QStringView text, bool isShown, qsizetype keep, QStringView after = {})
    {
        if (isShown) {
            shown += text;
            shown += after;
            keepLast(shown, keep);
        }
        heard += text;
        keepLast(heard, kHeardChars);
    }
};

// What one source showed last: its texts one after the other, a line break after each; and the
// values of the fields it quoted joined by field, and by their place in their line (the first
// value of each line, the second...), as a reader follows a field whose key changes.
struct SourceWindow
{
    Stream texts;
    QList<std::pair<QString, Stream>> fields; // the field written to last comes last
    QList<Stream> places;
};

// A failure written: the head of its line and its text (by length and hash), and what names it.
struct Failure
{
    QString head;
    qsizetype chars = 0;
    size_t hash = 0;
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

// Whether `text`, as its source's next text, completes a secret with what the source was given
// before. The source keeps it either way: as shown unless `withheld` or it completes a secret,
// and among what it was given, so that the texts that go on with a withheld secret are withheld
// too.
bool completesASecret(const SecretMask& mask, SourceWindow& window, const QString& text, bool withheld)
{
    const QList<std::pair<QString, QStringView>> fields = fieldValues(text);
    const QString lineBreak(QLatin1Char('\n'));
    bool completes = !withheld && window.texts.completes(mask, text);
    for (qsizetype i = 0; i < fields.size() && !withheld && !completes; ++i) {
        const auto& [key, value] = fields.at(i);
        const auto found = std::find_if(window.fields.cbegin(), window.fields.cend(),
                                        [&](const auto& field) { return field.first == key; });
        completes = (found != window.fields.cend() && found->second.completes(mask, value)) ||
                    (i < window.places.size() && window.places.at(i).completes(mask, value));
    }
    const bool shown = !withheld && !completes;
    const qsizetype keep = std::max(Console::kMinWindowChars, 2 * longestOf(mask.values()));
    window.texts.take(text, shown, keep, lineBreak);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& [key, value] = fields.at(i);
        touched(window.fields, key, Console::kWindowFields).take(value, shown, keep);
        if (i < Console::kWindowFields) {
            if (i == window.places.size())
                window.places.append(Stream());
            window.places[i].take(value, shown, keep);
        }
    }
    return completes;
}

// `line` with each failure written before that it repeats named by its brief (the longest that
// stands at each place). Gives how many characters it took away.
qsizetype withFailuresNamed(QString& line, const QList<Failure>& failures)
{
    QStringList heads;
    for (const Failure& failure : failures)
        if (!heads.contains(failure.head))
            heads.append(failure.head);
    qsizetype removed = 0;
    for (const QString& head : heads) {
        for (qsizetype at = line.indexOf(head); at >= 0; at = line.indexOf(head, at + 1)) {
            const Failure* named = nullptr;
            for (const Failure& failure : failures) {
                const qsizetype end = at + head.size() + failure.chars;
                if (failure.head != head || end > line.size() || (named && named->chars >= failure.chars))
                    continue;
                if (qHash(QStringView(line).sliced(at + head.size(), failure.chars)) == failure.hash)
                    named = &failure;
            }
            if (!named)
                continue;
            const qsizetype length = head.size() + named->chars;
            line.replace(at, length, named->brief);
            removed += length - named->brief.size();
            at += named->brief.size() - 1;
        }
    }
    return removed;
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
                longestFailure = std::max(longestFailure, written.head.size() + written.chars);
        const qsizetype read =
            head.size() + Console::kMaxLineChars + SecretMask::kSecretReach + longestOf(mask.values());
        // A failure written before is named by its brief; the text is read on as far as naming
        // them shortened it, so that a failure that starts within what is read is named whole.
        QString line = head;
        qsizetype size = head.size() + text.size();
        for (qsizetype taken = 0; taken < text.size() && line.size() < read + longestFailure;) {
            const qsizetype more = pairSafeCut(text.sliced(taken), read + longestFailure - line.size());
            line += text.sliced(taken, more);
            taken += more;
            if (!failure)
                size -= withFailuresNamed(line, state.failures);
        }
        line.truncate(pairSafeCut(line, read));
        JudgedLine judgedLine = judged(mask, line, size);
        const QString masked = judgedLine.masked.mid(head.size());
        if (completesASecret(mask, touched(state.sources, source, Console::kWindowSources), masked,
                             judgedLine.withheld))
            judgedLine.shown = withheldLine(size);
        shown = std::move(judgedLine.shown);
        if (failure) {
            state.failures.removeIf([&](const Failure& written) {
                return written.head == failure->head && written.chars == failure->chars &&
                       written.hash == failure->hash;
            });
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
    return judged(mask, line.left(pairSafeCut(line, read)), line.size()).shown;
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
    const Failure failure{head, text.size(), qHash(text), brief};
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
