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

// A form and whether a reader reads it without case: hex, Base32, escapes and the letters of a
// secret read the same in either case; Base64 and Ascii85 do not.
struct Written
{
    QByteArray bytes;
    bool caseless;
};

using Writtens = QList<Written>;

Writtens withCase(const Texts& texts, bool caseless)
{
    Writtens out;
    for (const QByteArray& text : texts)
        out.append({text, caseless});
    return out;
}

// The encodings of bytes (ASCII text of an encoding, or a secret's UTF-8) that a chain of two
// applies, first or second; `whole`: the bytes are the whole secret; `caseless`: the bytes read
// the same in either case, as do the encodings that keep their letters.
Writtens chainEncodings(const QByteArray& bytes, bool whole, bool caseless)
{
    const QString text = QString::fromUtf8(bytes);
    Writtens out = withCase(base64(bytes, whole), false) + withCase(baseEncoded(bytes, kBase32Letters, 5, whole), true);
    out += withCase({bytes.toHex(), bytes.toHex().toUpper(), bytes.toHex(' '), percent(bytes, false),
                     percent(bytes, true), eachByte(bytes, [](uint b) { return '=' + hexDigits(b, 2, true); }),
                     eachByte(bytes, [](uint b) { return "\\x" + hexDigits(b, 2, false); }),
                     eachByte(bytes, [](uint b) { return '\\' + QByteArray::number(b, 8).rightJustified(3, '0'); }),
                     eachCodePoint(text, [](uint c) { return "&#" + QByteArray::number(c) + ';'; }),
                     eachCodePoint(text, [](uint c) { return "&#x" + hexDigits(c, 1, false) + ';'; }),
                     jsonEscaped(text, false, false, true)},
                    true);
    // These keep the letters of the bytes.
    out += withCase({formEncoded(bytes), markupEscaped(bytes), quoted(bytes), jsonEscaped(text, false, true, false)},
                    caseless);
    return out;
}

QString reversedText(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    QString out;
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&*code), 1);
    return out;
}

// The forms of a secret in one step that no byte encoding writes, each as the bytes an encoding
// may take next: reversed, in ROT13, its UTF-8 misread as Latin-1 or Windows-1252, its UTF-16 in
// either byte order.
Writtens ownSteps(const QString& secret)
{
    const QByteArray bytes = secret.toUtf8();
    return {{reversedText(secret).toUtf8(), true}, {rot13(bytes), true},         {misread(bytes, false), true},
            {misread(bytes, true), true},          {utf16(secret, false), true}, {utf16(secret, true), true}};
}

// The forms of a secret in one step that are not in chainEncodings.
Writtens oneStepForms(const QString& secret, bool whole)
{
    const QByteArray bytes = secret.toUtf8();
    const QList<uint> codes = secret.toUcs4();
    Writtens out;
    for (const Written& step : ownSteps(secret))
        if (!step.bytes.contains('\0'))
            out.append(step);
    // JSON escapes, and quoted again and again: JSON in a string of JSON in a string.
    for (const bool upper : {false, true}) {
        for (const QByteArray& escaped :
             {bytes, jsonEscaped(secret, upper, true, false), jsonEscaped(secret, upper, false, true)}) {
            QByteArray level = escaped;
            for (int depth = 0; depth < SecretPatterns::kQuotingLevels; ++depth, level = quoted(level))
                out.append({level, true});
        }
    }
    for (const bool bigEndian : {false, true}) {
        const QByteArray units = utf16(secret, bigEndian);
        out += withCase(base64(units, whole), false);
        out += withCase({units.toHex(), units.toHex().toUpper()}, true);
    }
    out += withCase(ascii85(bytes, whole), false);
    Texts caseless;
    for (const bool upper : {false, true}) {
        caseless += {eachUnit(secret, [upper](uint u) { return "%u" + hexDigits(u, 4, upper); }),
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
        caseless.append(points.join(separator));
    }
    caseless +=
        {bytes.toHex(':'), eachByte(bytes, [](uint b) { return "0x" + hexDigits(b, 2, false) + ','; }).chopped(1),
         eachByte(bytes, [](uint b) { return "0x" + hexDigits(b, 2, false) + ", "; }).chopped(2), htmlNamed(secret)};
    return out + withCase(caseless, true);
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

// Cyrillic and Greek letters, case-folded, that read as a Latin letter.
constexpr std::pair<char16_t, char> kLookAlikes[] = {
    {u'\u03b1', 'a'}, {u'\u03b2', 'b'}, {u'\u03b3', 'y'}, {u'\u03b5', 'e'}, {u'\u03b6', 'z'}, {u'\u03b7', 'h'},
    {u'\u03b9', 'i'}, {u'\u03ba', 'k'}, {u'\u03bc', 'm'}, {u'\u03bd', 'v'}, {u'\u03bf', 'o'}, {u'\u03c1', 'p'},
    {u'\u03c4', 't'}, {u'\u03c5', 'u'}, {u'\u03c7', 'x'}, {u'\u0430', 'a'}, {u'\u0432', 'b'}, {u'\u0435', 'e'},
    {u'\u043a', 'k'}, {u'\u043c', 'm'}, {u'\u043d', 'h'}, {u'\u043e', 'o'}, {u'\u0440', 'p'}, {u'\u0441', 'c'},
    {u'\u0442', 't'}, {u'\u0443', 'y'}, {u'\u0445', 'x'}, {u'\u0455', 's'}, {u'\u0456', 'i'}, {u'\u0458', 'j'},
    {u'\u04bb', 'h'}, {u'\u04af', 'y'}, {u'\u04cf', 'l'}, {u'\u0501', 'd'}, {u'\u051b', 'q'}, {u'\u051d', 'w'},
};

char lookAlike(char16_t c)
{
    const auto* found = std::lower_bound(std::begin(kLookAlikes), std::end(kLookAlikes), c,
                                         [](const auto& entry, char16_t key) { return entry.first < key; });
    return found != std::end(kLookAlikes) && found->first == c ? found->second : 0;
}

QByteArray asciiLower(QByteArray text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// `text` as read without case: case-folded, its Cyrillic and Greek look-alikes as the Latin
// letters they look like. Null when that changes nothing.
QByteArray caseless(QByteArrayView text)
{
    if (isAscii(text)) {
        if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            return {};
        return asciiLower(text.toByteArray());
    }
    QString read = QString::fromUtf8(text).toCaseFolded();
    for (QChar& c : read)
        if (const char latin = lookAlike(c.unicode()))
            c = QLatin1Char(latin);
    QByteArray out = read.toUtf8();
    return out == text ? QByteArray() : out;
}

QByteArray caselessOrItself(const QByteArray& text)
{
    const QByteArray read = caseless(text);
    return read.isNull() ? text : read;
}

// Whether the character at `at` of `text` (UTF-8), or the one that ends there, is a letter or
// a digit.
bool letterAt(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return false;
    const auto [length, code] = codePointAt(reinterpret_cast<const uchar*>(text.data()), at, text.size());
    return code && isLetterOrDigit(*code);
}

bool letterBefore(QByteArrayView text, qsizetype at)
{
    qsizetype start = at - 1;
    while (start > 0 && at - start < 4 && (uchar(text.at(start)) & 0xc0) == 0x80)
        --start;
    return start >= 0 && letterAt(text, start);
}

// Whether `start` to `end` of `text` stands as a whole token: no letter or digit of the text
// runs on into a letter or digit of it.
bool standsAlone(QByteArrayView text, qsizetype start, qsizetype end)
{
    return !(letterAt(text, start) && letterBefore(text, start)) && !(letterBefore(text, end) && letterAt(text, end));
}

} // namespace

QStringList SecretPatterns::slicesOf(QStringView text)
{
    QStringList slices;
    for (qsizetype at = 0; at + kSliceChars <= text.size(); ++at)
        if (!text.at(at).isLowSurrogate() && !text.at(at + kSliceChars - 1).isHighSurrogate())
            slices.append(text.mid(at, kSliceChars).toString());
    return slices;
}

QString SecretPatterns::caselessInPlace(QStringView text)
{
    QString out = text.toString();
    for (qsizetype at = 0; at < out.size(); ++at) {
        const QChar c = out.at(at);
        if (c.isHighSurrogate() && at + 1 < out.size() && out.at(at + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, out.at(at + 1)));
            if (QChar::requiresSurrogates(folded)) {
                out[at] = QChar(QChar::highSurrogate(folded));
                out[at + 1] = QChar(QChar::lowSurrogate(folded));
            }
            ++at;
            continue;
        }
        const QChar folded = c.toCaseFolded();
        const char latin = lookAlike(folded.unicode());
        out[at] = latin ? QChar(QLatin1Char(latin)) : folded;
    }
    return out;
}

std::shared_ptr<const SecretPatterns> SecretPatterns::of(const QStringList& secrets, const QStringList& wholeOnly)
{
    // The last few sets of secrets: the sessions' and a request's.
    constexpr qsizetype kKept = 4;
    static QMutex mutex;
    static QList<std::pair<QStringList, std::shared_ptr<const SecretPatterns>>> kept;
    // The secrets, then a separator no text holds, then those found only as whole tokens.
    const QStringList key = secrets + QStringList{QString()} + wholeOnly;
    {
        const QMutexLocker lock(&mutex);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i].first == key) {
                kept.move(i, 0);
                return kept.first().second;
            }
        }
    }
    auto made = std::make_shared<const SecretPatterns>(secrets, wholeOnly);
    const QMutexLocker lock(&mutex);
    kept.prepend({key, made});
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

SecretPatterns::SecretPatterns(const QStringList& secrets, const QStringList& wholeOnly)
{
    std::vector<std::pair<QByteArray, quint32>> exact;
    std::vector<std::pair<QByteArray, quint32>> caselessForms;
    std::vector<std::pair<QByteArray, quint32>> foldedForms;
    std::vector<std::pair<QByteArray, quint32>> skeletons;
    std::vector<std::pair<QByteArray, quint32>> caselessSkeletons;
    for (const QString& secret : secrets) {
        if (secret.isEmpty())
            continue;
        const qsizetype chars = secret.size();
        const bool whole = wholeOnly.contains(secret);
        const QString nfc = secret.normalized(QString::NormalizationForm_C);
        const QByteArray asItIs = nfc.toUtf8();
        const QByteArray foldedBytes = folded(asItIs);
        const QByteArray foldedSecret = foldedBytes.isNull() ? asItIs : foldedBytes;
        const QByteArray decomposed = secret.normalized(QString::NormalizationForm_D).toUtf8();
        const QByteArray readSecrets[] = {
            asItIs, decomposed, foldedSecret, asciiLower(asItIs), asciiLower(decomposed), asciiLower(foldedSecret)};
        QSet<std::pair<QByteArray, bool>> seen;
        // A part of the secret as it is is no form of it.
        const auto partOfTheSecret = [&](const QByteArray& bytes) {
            return std::any_of(std::begin(readSecrets), std::end(readSecrets),
                               [&](const QByteArray& read) { return read.contains(bytes); });
        };
        // A form read without case is looked for with its ASCII letters in lower case, in the text
        // so written.
        const auto addForm = [&](const Written& written, bool derived, bool digits = false) {
            const QByteArray bytes = written.caseless ? asciiLower(written.bytes) : written.bytes;
            if (seen.contains({bytes, written.caseless}) || (derived && partOfTheSecret(bytes)))
                return;
            seen.insert({bytes, written.caseless});
            const bool shortForm = derived ? bytes.size() < kMinFreeChars : chars < kMinFreeChars;
            // Decoded bytes hold a short secret's letters in another case by chance.
            const bool wholeInDecoded = whole || (shortForm && (derived || written.caseless));
            // The secret as it is is looked for case-folded with its look-alikes read as Latin
            // letters too.
            if (written.caseless && !derived)
                foldedForms.emplace_back(caselessOrItself(written.bytes), quint32(m_forms.size()));
            add(written.caseless ? caselessForms : exact, bytes,
                {chars, 0, derived, whole || shortForm, wholeInDecoded, digits, false, false});
        };
        // The secret as it is: in a decoded text, a short one is found anywhere only in its case.
        for (const QByteArray& bytes : {asItIs, decomposed, foldedSecret}) {
            addForm({bytes, false}, false);
            addForm({bytes, true}, false);
        }
        // A long secret from any of its stretches long enough to hold only it.
        if (!whole)
            for (const QString& slice : slicesOf(QString::fromUtf8(caselessOrItself(foldedSecret))))
                addForm({slice.toUtf8(), true}, false);
        const QString head = headOf(nfc, kEncodedChars);
        const bool wholeHead = head.size() == nfc.size();
        const QByteArray headBytes = head.toUtf8();
        for (const Written& form : oneStepForms(head, wholeHead))
            addForm(form, true);
        for (const QByteArray& list : decimalLists(head))
            addForm({list, true}, true, true);
        for (const Written& inner : chainEncodings(headBytes, wholeHead, true))
            addForm(inner, true);
        // Chains of two: a byte encoding after a byte encoding or after a form of the secret's
        // own (reversed, ROT13, misread, UTF-16), and reversed or in ROT13 after a byte encoding.
        const QString chained = headOf(nfc, kChainedChars);
        const bool wholeChained = chained.size() == nfc.size();
        for (const Written& inner : chainEncodings(chained.toUtf8(), wholeChained, true)) {
            for (const Written& outer : chainEncodings(inner.bytes, false, inner.caseless))
                addForm(outer, true);
            addForm({reversedText(QString::fromUtf8(inner.bytes)).toUtf8(), inner.caseless}, true);
            addForm({rot13(inner.bytes), inner.caseless}, true);
        }
        for (const Written& step : ownSteps(chained))
            for (const Written& outer : chainEncodings(step.bytes, wholeChained, step.caseless))
                addForm(outer, true);
        // Skeletons: of the secret, and of its Base64 and hex, found cut by spacing or
        // punctuation.
        QSet<std::pair<QByteArray, bool>> seenSkeletons;
        Writtens spaced = withCase(base64(headBytes, wholeHead), false);
        spaced += withCase({foldedSecret, headBytes.toHex()}, true);
        // A long secret's from any kSliceChars of its letters and digits in a row, as the secret
        // itself is found from any of its slices.
        if (!whole)
            for (const QString& slice : slicesOf(QString::fromUtf8(skeleton(caselessOrItself(foldedSecret)))))
                spaced.append({slice.toUtf8(), true});
        for (const Written& form : spaced) {
            const QByteArray letters = skeleton(form.caseless ? caselessOrItself(form.bytes) : form.bytes);
            if (seenSkeletons.contains({letters, form.caseless}))
                continue;
            seenSkeletons.insert({letters, form.caseless});
            const bool bounded = whole || charsOf(letters) < kMinFreeChars;
            // A short number stands in longer ones by chance (a code in a time of day).
            const bool number =
                charsOf(letters) < kMinFreeChars && std::all_of(letters.begin(), letters.end(), isDigit);
            add(form.caseless ? caselessSkeletons : skeletons, letters,
                {chars, 0, true, bounded, bounded, false, true, number});
        }
    }
    // A text is searched in lower case (its ASCII letters) for all the forms at once: those read
    // in their case are checked against the text where they are found. A text past ASCII is
    // searched again case-folded, its look-alikes read as Latin letters, for the secret as it is.
    std::vector<std::pair<QByteArray, quint32>> anyCase = std::move(caselessForms);
    m_casedBytes.resize(m_forms.size());
    for (const auto& [bytes, tag] : exact) {
        anyCase.emplace_back(asciiLower(bytes), tag);
        m_casedBytes[tag] = bytes;
    }
    m_anyCase = PatternSearch(std::move(anyCase));
    m_folded = PatternSearch(std::move(foldedForms));
    m_skeletons = PatternSearch(std::move(skeletons));
    m_caselessSkeletons = PatternSearch(std::move(caselessSkeletons));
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

bool SecretPatterns::foundExactly(const PatternSearch& search, QByteArrayView text, qsizetype minChars, Reading reading,
                                  QByteArrayView cased) const
{
    const bool decoded = reading != Reading::asItStands;
    return search.find(text, [&](const PatternSearch::Match& match) {
        const Form& form = m_forms[match.tag];
        const QByteArray* inCase = cased.isNull() ? nullptr : &m_casedBytes[match.tag];
        return accepts(form, minChars, decoded) &&
               (!inCase || inCase->isEmpty() || cased.sliced(match.start, match.end - match.start) == *inCase) &&
               !(form.digitBounded && ((match.start > 0 && isDigit(text.at(match.start - 1))) ||
                                       (match.end < text.size() && isDigit(text.at(match.end))))) &&
               !((reading == Reading::unpacked ? form.wholeInDecoded : form.wholeOnly) &&
                 !standsAlone(text, match.start, match.end));
    });
}

bool SecretPatterns::foundInSkeleton(const PatternSearch& search, QByteArrayView letters, QByteArrayView glued,
                                     qsizetype minChars) const
{
    // A digit apart from the one before it, where either stands in a number of its own.
    const auto cutsANumber = [&](qsizetype at) {
        return !glued.at(at) && isDigit(letters.at(at - 1)) && isDigit(letters.at(at)) &&
               ((glued.at(at - 1) && isDigit(letters.at(at - 2))) ||
                (at + 1 < letters.size() && glued.at(at + 1) && isDigit(letters.at(at + 1))));
    };
    return search.find(letters, [&](const PatternSearch::Match& match) {
        const Form& form = m_forms[match.tag];
        if (!accepts(form, minChars, false) || (form.wholeOnly && (glued.at(match.start) || glued.at(match.end))))
            return false;
        for (qsizetype at = match.start + 1; form.number && at < match.end; ++at)
            if (cutsANumber(at))
                return false;
        return true;
    });
}

bool SecretPatterns::foundIn(QByteArrayView text, qsizetype minChars, Reading reading) const
{
    const bool decoded = reading != Reading::asItStands;
    // Each reading of the text is searched for the forms read as they are, and, read without
    // case, for the forms read so.
    const auto foundInReading = [&](QByteArrayView read, QByteArrayView withoutCase) {
        if (isAscii(read))
            return foundExactly(m_anyCase, withoutCase, minChars, reading, read);
        const QByteArray lower = asciiLower(read.toByteArray());
        return foundExactly(m_anyCase, lower, minChars, reading, read) ||
               foundExactly(m_folded, withoutCase, minChars, reading);
    };
    const auto orItself = [](const QByteArray& read, QByteArrayView text) {
        return read.isNull() ? text : QByteArrayView(read);
    };
    const QByteArray textWithoutCase = caseless(text);
    if (foundInReading(text, orItself(textWithoutCase, text)))
        return true;
    // A decoded text is read as it stands: what a reader sees at a glance is the text itself.
    if (decoded)
        return false;
    const QByteArray foldedText = folded(text);
    const QByteArrayView read = orItself(foldedText, text);
    const QByteArray foldedWithoutCase = foldedText.isNull() ? QByteArray() : caseless(read);
    const QByteArrayView readWithoutCase =
        foldedText.isNull() ? orItself(textWithoutCase, text) : orItself(foldedWithoutCase, read);
    if (!foldedText.isNull() && foundInReading(read, readWithoutCase))
        return true;
    const QByteArray joined = withoutLineBreaks(read);
    if (!joined.isNull()) {
        const QByteArray joinedWithoutCase =
            readWithoutCase.data() == read.data() ? QByteArray() : withoutLineBreaks(readWithoutCase);
        if (foundInReading(joined, orItself(joinedWithoutCase, joined)))
            return true;
    }
    const Skeleton skeleton = skeletonOf(read);
    if (foundInSkeleton(m_skeletons, skeleton.letters, skeleton.glued, minChars))
        return true;
    const Skeleton withoutCase = readWithoutCase.data() == read.data() ? skeleton : skeletonOf(readWithoutCase);
    return foundInSkeleton(m_caselessSkeletons, withoutCase.letters, withoutCase.glued, minChars);
}

} // namespace halix
