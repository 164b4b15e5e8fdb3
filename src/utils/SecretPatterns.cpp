#include "utils/SecretPatterns.h"

#include "utils/EncodingLetters.h"
#include "utils/HtmlNames.h"

#include <QMutex>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace halix {

namespace {

using Texts = QList<QByteArray>;

using encoding::codePointAt;
using encoding::kBase32Letters;
using encoding::kBase64Letters;
using encoding::kBase64UrlLetters;

// The shortest form of a secret looked for besides the secret itself.
constexpr qsizetype kMinFormBytes = 3;

QByteArray hexDigits(uint value, int minDigits, bool upper)
{
    const QByteArray digits = QByteArray::number(value, 16).rightJustified(minDigits, '0');
    return upper ? digits.toUpper() : digits;
}

// Each code point of `text` written by `write`.
template <typename Write> QByteArray eachCodePoint(const QString& text, Write write)
{
    QByteArray out;
    for (const uint code : text.toUcs4())
        out += write(code);
    return out;
}

// Each UTF-16 unit of `text` written by `write`.
template <typename Write> QByteArray eachUnit(const QString& text, Write write)
{
    QByteArray out;
    for (const QChar unit : text)
        out += write(uint(unit.unicode()));
    return out;
}

// Each byte written by `write`.
template <typename Write> QByteArray eachByte(const QByteArray& bytes, Write write)
{
    QByteArray out;
    for (const char byte : bytes)
        out += write(uint(uchar(byte)));
    return out;
}

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xff);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// The characters that stand for `bytes` in an encoding of `bits` bits a character, when `before`
// other bytes stand before them: those that depend on these bytes alone.
QByteArray stableMiddle(const QByteArray& bytes, int before, const char* letters, int bits)
{
    const qsizetype first = (8 * before + bits - 1) / bits;
    const qsizetype last = 8 * (before + bytes.size()) / bits;
    QByteArray out;
    for (qsizetype c = first; c < last; ++c) {
        uint value = 0;
        for (int b = 0; b < bits; ++b) {
            const qsizetype bit = c * bits + b - 8 * before;
            value = (value << 1) | ((uchar(bytes.at(bit / 8)) >> (7 - bit % 8)) & 1);
        }
        out += letters[value];
    }
    return out;
}

// The encoding of `bytes` alone, the last character filled with zero bits, without padding.
QByteArray encodedAlone(const QByteArray& bytes, const char* letters, int bits)
{
    return stableMiddle(bytes + QByteArray(bits, '\0'), 0, letters, bits).left((8 * bytes.size() + bits - 1) / bits);
}

// The encoding of `bytes` at every alignment, and alone when `whole`.
Texts baseEncoded(const QByteArray& bytes, const char* letters, int bits, bool whole)
{
    Texts out;
    const int alignments = std::lcm(bits, 8) / 8;
    for (int before = 0; before < alignments; ++before)
        out.append(stableMiddle(bytes, before, letters, bits));
    if (whole)
        out.append(encodedAlone(bytes, letters, bits));
    return out;
}

Texts base64(const QByteArray& bytes, bool whole)
{
    return baseEncoded(bytes, kBase64Letters, 6, whole) + baseEncoded(bytes, kBase64UrlLetters, 6, whole);
}

// Ascii85 of the 1 to 4 bytes at `bytes`, filled with zeros: one character more than the bytes.
QByteArray ascii85Group(const char* bytes, qsizetype count)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | (i < count ? uchar(bytes[i]) : 0u);
    char out[5];
    for (int i = 4; i >= 0; --i) {
        out[i] = char('!' + value % 85);
        value /= 85;
    }
    return QByteArray(out, count + 1);
}

// Ascii85 at every alignment (the whole groups of four bytes), and alone when `whole`.
Texts ascii85(const QByteArray& bytes, bool whole)
{
    Texts out;
    for (qsizetype before = 0; before < 4; ++before) {
        QByteArray groups;
        for (qsizetype at = (4 - before) % 4; at + 4 <= bytes.size(); at += 4)
            groups += ascii85Group(bytes.constData() + at, 4);
        out.append(groups);
    }
    if (whole) {
        QByteArray alone;
        for (qsizetype at = 0; at < bytes.size(); at += 4)
            alone += ascii85Group(bytes.constData() + at, std::min<qsizetype>(4, bytes.size() - at));
        out.append(alone);
    }
    return out;
}

QByteArray percent(const QByteArray& bytes, bool upper)
{
    return eachByte(bytes, [upper](uint b) { return '%' + hexDigits(b, 2, upper); });
}

// As a browser sends a form field: a space as '+', letters, digits and -._~ as they are.
QByteArray formEncoded(const QByteArray& bytes)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(bytes), " ").replace(' ', '+');
}

// One level of JSON quoting: a backslash or a quote behind a backslash.
QByteArray quoted(const QByteArray& text)
{
    QByteArray out;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// As a JSON writer escapes a string: the quote, the backslash, control characters and, where
// `everything`, every other character too, or, where `nonAscii`, those past ASCII.
QByteArray jsonEscaped(const QString& text, bool upper, bool nonAscii, bool everything)
{
    return eachUnit(text, [&](uint unit) -> QByteArray {
        if (unit == '"' || unit == '\\')
            return QByteArray("\\") + char(unit);
        if (everything || unit < 0x20 || (nonAscii && unit >= 0x80))
            return "\\u" + hexDigits(unit, 4, upper);
        return QString(QChar(char16_t(unit))).toUtf8();
    });
}

// Markup escaped as HTML writers do: & < > " '.
QByteArray markupEscaped(const QByteArray& text)
{
    QByteArray out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Each character that has an HTML name as a named reference, the others as they are.
QByteArray htmlNamed(const QString& text)
{
    return eachCodePoint(text, [](uint code) -> QByteArray {
        const std::string_view name = htmlName(char32_t(code));
        if (!name.empty())
            return '&' + QByteArray(name.data(), qsizetype(name.size())) + ';';
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toUtf8();
    });
}

QByteArray decimalList(const QList<uint>& values, const QByteArray& separator)
{
    QByteArrayList items;
    for (const uint value : values)
        items.append(QByteArray::number(value));
    return items.join(separator);
}

// Windows-1252 at 0x80 to 0x9f (the five bytes it leaves unassigned read as Latin-1).
constexpr char16_t kWindows1252[32] = {0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                       0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                       0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                       0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

// UTF-8 read as Latin-1, or as Windows-1252, and written again in UTF-8.
QByteArray misread(const QByteArray& bytes, bool windows)
{
    QString text;
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        text += QChar(windows && b >= 0x80 && b < 0xa0 ? kWindows1252[b - 0x80] : char16_t(b));
    }
    return text.toUtf8();
}

QByteArray rot13(const QByteArray& bytes)
{
    QByteArray out = bytes;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z')
            c = char('A' + (c - 'A' + 13) % 26);
    }
    return out;
}

// The encodings of bytes (ASCII text of an encoding, or a secret's UTF-8) that a chain of two
// applies, first or second; `whole`: the bytes are the whole secret.
Texts chainEncodings(const QByteArray& bytes, bool whole)
{
    const QString text = QString::fromUtf8(bytes);
    Texts out = base64(bytes, whole) + baseEncoded(bytes, kBase32Letters, 5, whole);
    out += {bytes.toHex(),
            bytes.toHex().toUpper(),
            bytes.toHex(' '),
            percent(bytes, false),
            percent(bytes, true),
            formEncoded(bytes),
            eachByte(bytes, [](uint b) { return '=' + hexDigits(b, 2, true); }),
            eachByte(bytes, [](uint b) { return "\\x" + hexDigits(b, 2, false); }),
            eachByte(bytes, [](uint b) { return '\\' + QByteArray::number(b, 8).rightJustified(3, '0'); }),
            eachCodePoint(text, [](uint c) { return "&#" + QByteArray::number(c) + ';'; }),
            eachCodePoint(text, [](uint c) { return "&#x" + hexDigits(c, 1, false) + ';'; }),
            markupEscaped(bytes),
            quoted(bytes),
            jsonEscaped(text, false, true, false),
            jsonEscaped(text, false, false, true)};
    return out;
}

// The forms of a secret in one step that are not in chainEncodings.
Texts oneStepForms(const QString& secret, bool whole)
{
    const QByteArray bytes = secret.toUtf8();
    const QList<uint> codes = secret.toUcs4();
    Texts out;
    QString reversed;
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        reversed += QString::fromUcs4(reinterpret_cast<const char32_t*>(&*code), 1);
    out += {reversed.toUtf8(), rot13(bytes), misread(bytes, false), misread(bytes, true)};
    // JSON escapes, and quoted again and again: JSON in a string of JSON in a string.
    for (const bool upper : {false, true}) {
        for (const QByteArray& escaped :
             {bytes, jsonEscaped(secret, upper, true, false), jsonEscaped(secret, upper, false, true)}) {
            QByteArray level = escaped;
            for (int depth = 0; depth < SecretPatterns::kQuotingLevels; ++depth, level = quoted(level))
                out.append(level);
        }
    }
    for (const bool bigEndian : {false, true}) {
        const QByteArray units = utf16(secret, bigEndian);
        out += base64(units, whole);
        out += {units.toHex(), units.toHex().toUpper()};
    }
    for (const QByteArray& encoded : baseEncoded(bytes, kBase32Letters, 5, whole))
        out.append(encoded.toLower());
    out += ascii85(bytes, whole);
    for (const bool upper : {false, true}) {
        out += {eachUnit(secret, [upper](uint u) { return "%u" + hexDigits(u, 4, upper); }),
                eachCodePoint(secret, [upper](uint c) { return "\\u{" + hexDigits(c, 1, upper) + '}'; }),
                eachCodePoint(secret, [upper](uint c) { return '\\' + hexDigits(c, 1, upper) + ' '; }).chopped(1),
                eachCodePoint(secret, [upper](uint c) { return '\\' + hexDigits(c, 6, upper); }),
                eachCodePoint(secret, [upper](uint c) { return "&#x" + hexDigits(c, 1, upper) + ';'; }),
                eachCodePoint(secret, [upper](uint c) { return "&#X" + hexDigits(c, 1, upper) + ';'; }),
                eachByte(bytes, [upper](uint b) { return "\\x" + hexDigits(b, 2, upper); }),
                eachByte(bytes, [upper](uint b) { return '=' + hexDigits(b, 2, upper); })};
    }
    for (const QByteArray& separator : {QByteArray(), QByteArray(" "), QByteArray(","), QByteArray(", ")}) {
        QByteArrayList points;
        for (const uint code : codes)
            points.append("U+" + hexDigits(code, 4, true));
        out.append(points.join(separator));
    }
    out += {bytes.toHex(':'), eachByte(bytes, [](uint b) { return "0x" + hexDigits(b, 2, false) + ','; }).chopped(1),
            eachByte(bytes, [](uint b) { return "0x" + hexDigits(b, 2, false) + ", "; }).chopped(2), htmlNamed(secret)};
    return out;
}

// The decimal lists of a secret's bytes and code points: found only between other characters
// than digits.
Texts decimalLists(const QString& secret)
{
    QList<uint> bytes;
    for (const char byte : secret.toUtf8())
        bytes.append(uchar(byte));
    Texts out;
    for (const QByteArray& separator : {QByteArray(", "), QByteArray(","), QByteArray(" ")}) {
        out.append(decimalList(bytes, separator));
        out.append(decimalList(secret.toUcs4(), separator));
    }
    return out;
}

// The head of a long secret, whole characters.
QString headOf(const QString& secret, qsizetype chars)
{
    qsizetype head = std::min(secret.size(), chars);
    if (head < secret.size() && secret.at(head - 1).isHighSurrogate())
        --head;
    return secret.left(head);
}

bool isFormat(char32_t code)
{
    return QChar::category(code) == QChar::Other_Format;
}

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

// `text` folded as a reader sees it: in NFKC (fullwidth letters as letters, ligatures apart),
// without format characters (zero-width spaces and joiners, soft hyphens). Null when that
// changes nothing.
QByteArray folded(QByteArrayView text)
{
    if (isAscii(text))
        return {};
    const QString decoded = QString::fromUtf8(text);
    QString kept;
    kept.reserve(decoded.size());
    for (qsizetype at = 0; at < decoded.size(); ++at) {
        const bool pair =
            decoded.at(at).isHighSurrogate() && at + 1 < decoded.size() && decoded.at(at + 1).isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(decoded.at(at), decoded.at(at + 1)) : decoded.at(at).unicode();
        if (!isFormat(code))
            kept += QStringView(decoded).mid(at, pair ? 2 : 1);
        at += pair ? 1 : 0;
    }
    QByteArray out = kept.normalized(QString::NormalizationForm_KC).toUtf8();
    return out == text ? QByteArray() : out;
}

// The length of the line break at `at` (LF, CR, VT, FF, NEL, U+2028, U+2029), or 0.
qsizetype lineBreakAt(const uchar* bytes, qsizetype at, qsizetype n)
{
    const uchar c = bytes[at];
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return 1;
    if (c == 0xc2 && at + 1 < n && bytes[at + 1] == 0x85)
        return 2;
    if (c == 0xe2 && at + 2 < n && bytes[at + 1] == 0x80 && (bytes[at + 2] == 0xa8 || bytes[at + 2] == 0xa9))
        return 3;
    return 0;
}

bool isBlank(uchar c)
{
    return c == ' ' || c == '\t';
}

// `text` without its line breaks and the blanks around them. Null when it holds none.
QByteArray withoutLineBreaks(QByteArrayView text)
{
    const auto* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype n = text.size();
    qsizetype at = 0;
    while (at < n && lineBreakAt(bytes, at, n) == 0)
        ++at;
    if (at == n)
        return {};
    QByteArray out(n, Qt::Uninitialized);
    char* written = out.data();
    qsizetype copied = 0;
    while (at < n) {
        const qsizetype length = lineBreakAt(bytes, at, n);
        if (length == 0) {
            ++at;
            continue;
        }
        qsizetype kept = at;
        while (kept > copied && isBlank(bytes[kept - 1]))
            --kept;
        std::memcpy(written, bytes + copied, size_t(kept - copied));
        written += kept - copied;
        at += length;
        for (qsizetype more = 0; at < n && (isBlank(bytes[at]) || (more = lineBreakAt(bytes, at, n)) > 0);)
            at += isBlank(bytes[at]) ? 1 : more;
        copied = at;
    }
    std::memcpy(written, bytes + copied, size_t(n - copied));
    written += n - copied;
    out.truncate(written - out.constData());
    return out;
}

// The letters and digits of a text, and for each of their bytes whether the character stands
// right after another letter or digit (then a match cannot begin there); one more, false, for
// the end.
struct Skeleton
{
    QByteArray letters;
    QByteArray glued;
};

bool isLetterOrDigit(char32_t code)
{
    if (code < 0x80)
        return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    return QChar::isLetterOrNumber(code) || QChar::isMark(code);
}

Skeleton skeletonOf(QByteArrayView text)
{
    const auto* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype n = text.size();
    Skeleton out{QByteArray(n, Qt::Uninitialized), QByteArray(n + 1, Qt::Uninitialized)};
    char* letters = out.letters.data();
    char* glued = out.glued.data();
    qsizetype kept = 0;
    bool afterLetter = false;
    for (qsizetype at = 0; at < n;) {
        if (bytes[at] < 0x80) {
            const bool letter = isLetterOrDigit(bytes[at]);
            if (letter) {
                letters[kept] = char(bytes[at]);
                glued[kept++] = afterLetter;
            }
            afterLetter = letter;
            ++at;
            continue;
        }
        const auto [length, code] = codePointAt(bytes, at, n);
        const bool letter = code && isLetterOrDigit(*code);
        if (letter) {
            for (qsizetype i = 0; i < length; ++i) {
                letters[kept] = char(bytes[at + i]);
                glued[kept++] = i > 0 || afterLetter;
            }
        }
        afterLetter = letter;
        at += length;
    }
    glued[kept] = false;
    out.letters.truncate(kept);
    out.glued.truncate(kept + 1);
    return out;
}

QByteArray skeleton(const QByteArray& text)
{
    return skeletonOf(text).letters;
}

qsizetype charsOf(const QByteArray& utf8)
{
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xc0) != 0x80; });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::shared_ptr<const SecretPatterns> SecretPatterns::of(const QStringList& secrets)
{
    // The last few sets of secrets: the sessions' and a request's.
    constexpr qsizetype kKept = 4;
    static QMutex mutex;
    static QList<std::pair<QStringList, std::shared_ptr<const SecretPatterns>>> kept;
    {
        const QMutexLocker lock(&mutex);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i].first == secrets) {
                kept.move(i, 0);
                return kept.first().second;
            }
        }
    }
    auto made = std::make_shared<const SecretPatterns>(secrets);
    const QMutexLocker lock(&mutex);
    kept.prepend({secrets, made});
    if (kept.size() > kKept)
        kept.removeLast();
    return made;
}

void SecretPatterns::add(std::vector<std::pair<QByteArray, quint32>>& patterns, const QByteArray& bytes, Form form)
{
    if (bytes.isEmpty() || (form.derived && bytes.size() < kMinFormBytes))
        return;
    form.bytes = bytes.size();
    patterns.emplace_back(bytes, quint32(m_forms.size()));
    m_forms.push_back(form);
}

SecretPatterns::SecretPatterns(const QStringList& secrets)
{
    std::vector<std::pair<QByteArray, quint32>> exact;
    std::vector<std::pair<QByteArray, quint32>> skeletons;
    for (const QString& secret : secrets) {
        if (secret.isEmpty())
            continue;
        const qsizetype chars = secret.size();
        const QString nfc = secret.normalized(QString::NormalizationForm_C);
        const QByteArray asItIs = nfc.toUtf8();
        const QByteArray foldedBytes = folded(asItIs);
        const QByteArray foldedSecret = foldedBytes.isNull() ? asItIs : foldedBytes;
        const QByteArray decomposed = secret.normalized(QString::NormalizationForm_D).toUtf8();
        QSet<QByteArray> seen;
        // A part of the secret as it is is no form of it.
        const auto partOfTheSecret = [&](const QByteArray& bytes) {
            return asItIs.contains(bytes) || decomposed.contains(bytes) || foldedSecret.contains(bytes);
        };
        const auto addExact = [&](const QByteArray& bytes, bool derived, bool bounded = false) {
            if (!seen.contains(bytes) && !(derived && partOfTheSecret(bytes))) {
                seen.insert(bytes);
                add(exact, bytes, {chars, 0, derived, bounded, false});
            }
        };
        for (const QByteArray& bytes : {asItIs, decomposed, foldedSecret})
            addExact(bytes, false);
        const QString head = headOf(nfc, kEncodedChars);
        const bool whole = head.size() == nfc.size();
        const QByteArray headBytes = head.toUtf8();
        for (const QByteArray& form : oneStepForms(head, whole))
            addExact(form, true);
        for (const QByteArray& list : decimalLists(head))
            addExact(list, true, true);
        for (const QByteArray& inner : chainEncodings(headBytes, whole))
            addExact(inner, true);
        const QString chained = headOf(nfc, kChainedChars);
        for (const QByteArray& inner : chainEncodings(chained.toUtf8(), chained.size() == nfc.size()))
            for (const QByteArray& outer : chainEncodings(inner, false))
                addExact(outer, true);
        // Skeletons: of the secret, and of its Base64 and hex, found cut by spacing or
        // punctuation.
        QSet<QByteArray> seenSkeletons;
        Texts spaced = base64(headBytes, whole);
        spaced += {headBytes.toHex(), headBytes.toHex().toUpper()};
        spaced.prepend(foldedSecret);
        for (const QByteArray& form : spaced) {
            const QByteArray letters = skeleton(form);
            if (seenSkeletons.contains(letters))
                continue;
            seenSkeletons.insert(letters);
            add(skeletons, letters, {chars, 0, true, charsOf(letters) < kMinFreeSkeletonChars, true});
        }
    }
    m_exact = PatternSearch(std::move(exact));
    m_skeletons = PatternSearch(std::move(skeletons));
}

qsizetype SecretPatterns::shortestBytes(qsizetype minChars, bool decoded) const
{
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    for (const Form& form : m_forms)
        if (accepts(form, minChars, decoded))
            shortest = std::min(shortest, form.bytes);
    return shortest == std::numeric_limits<qsizetype>::max() ? 0 : shortest;
}

bool SecretPatterns::accepts(const Form& form, qsizetype minChars, bool decoded) const
{
    return form.chars >= minChars &&
           !(decoded && (form.skeleton || (form.derived && form.bytes < kMinDecodedFormBytes)));
}

bool SecretPatterns::foundExactly(QByteArrayView text, qsizetype minChars, bool decoded) const
{
    return m_exact.find(text, [&](const PatternSearch::Match& match) {
        const Form& form = m_forms[match.tag];
        return accepts(form, minChars, decoded) &&
               !(form.bounded && ((match.start > 0 && isDigit(text.at(match.start - 1))) ||
                                  (match.end < text.size() && isDigit(text.at(match.end)))));
    });
}

bool SecretPatterns::foundIn(QByteArrayView text, qsizetype minChars, bool decoded) const
{
    if (foundExactly(text, minChars, decoded))
        return true;
    // A decoded text is read as it stands: what a reader sees at a glance is the text itself.
    if (decoded)
        return false;
    const QByteArray foldedText = folded(text);
    const QByteArrayView read = foldedText.isNull() ? text : QByteArrayView(foldedText);
    if (!foldedText.isNull() && foundExactly(read, minChars, decoded))
        return true;
    const QByteArray joined = withoutLineBreaks(read);
    if (!joined.isNull() && foundExactly(joined, minChars, decoded))
        return true;
    const Skeleton skeleton = skeletonOf(read);
    return m_skeletons.find(skeleton.letters, [&](const PatternSearch::Match& match) {
        const Form& form = m_forms[match.tag];
        return accepts(form, minChars, decoded) &&
               !(form.bounded && (skeleton.glued.at(match.start) || skeleton.glued.at(match.end)));
    });
}

} // namespace halix
