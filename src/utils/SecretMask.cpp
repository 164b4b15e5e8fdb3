#include "utils/SecretMask.h"

#include "models/json/SecretKeys.h"
#include "utils/EncodingLetters.h"
#include "utils/HtmlNames.h"
#include "utils/SecretPatterns.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace halix {

namespace {

constexpr qsizetype kMaxKeyChars = 64;

bool isKeyChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool isNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'.' || u == u'e' || u == u'E';
}

// The backslashes right before `at`.
qsizetype backslashesBefore(const QString& text, qsizetype at)
{
    qsizetype count = 0;
    while (at - count > 0 && text.at(at - count - 1) == QLatin1Char('\\'))
        ++count;
    return count;
}

qsizetype skipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

// The end of a string value opened at `start` by a quote behind `depth` backslashes: the
// first quote behind as many (an even number at depth 0), or the end of the text.
qsizetype stringEnd(const QString& text, qsizetype start, qsizetype depth)
{
    for (qsizetype at = text.indexOf(QLatin1Char('"'), start); at >= 0; at = text.indexOf(QLatin1Char('"'), at + 1)) {
        const qsizetype before = backslashesBefore(text, at);
        if (depth == 0 ? before % 2 == 0 : before == depth)
            return at - depth;
    }
    return text.size();
}

// `text` with the value of each "key": value pair whose key is secret masked, whatever the
// depth of quoting of the JSON it quotes. String values are searched for quoted JSON too.
QString maskKeyedValues(const QString& text)
{
    QString out;
    qsizetype copied = 0;
    qsizetype at = 0;
    const qsizetype n = text.size();
    while (at < n) {
        const qsizetype open = text.indexOf(QLatin1Char('"'), at);
        if (open < 0)
            break;
        at = open + 1;
        const qsizetype depth = backslashesBefore(text, open);
        qsizetype keyEnd = open + 1;
        while (keyEnd < n && keyEnd - open <= kMaxKeyChars && isKeyChar(text.at(keyEnd)))
            ++keyEnd;
        if (keyEnd == open + 1 || keyEnd + depth >= n || text.at(keyEnd + depth) != QLatin1Char('"') ||
            backslashesBefore(text, keyEnd + depth) != depth)
            continue;
        qsizetype colon = skipSpaces(text, keyEnd + depth + 1);
        if (colon >= n || text.at(colon) != QLatin1Char(':'))
            continue;
        const qsizetype value = skipSpaces(text, colon + 1);
        at = value;
        qsizetype valueStart = -1;
        qsizetype valueEnd = -1;
        qsizetype quote = value;
        while (quote < n && text.at(quote) == QLatin1Char('\\'))
            ++quote;
        if (quote < n && text.at(quote) == QLatin1Char('"') && quote - value == depth) {
            valueStart = quote + 1;
            valueEnd = stringEnd(text, valueStart, depth);
        } else if (value < n && (text.at(value).isDigit() || text.at(value) == QLatin1Char('-'))) {
            valueStart = value;
            valueEnd = value;
            while (valueEnd < n && isNumberChar(text.at(valueEnd)))
                ++valueEnd;
        }
        if (valueEnd <= valueStart || !SecretMask::isSecretKey(text.mid(open + 1, keyEnd - open - 1).toStdString()))
            continue;
        out += QStringView(text).mid(copied, valueStart - copied);
        out += SecretMask::kMask;
        copied = valueEnd;
        at = valueEnd;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int decimalValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The UTF-8 of one code point; a surrogate or a value past the last code point gives U+FFFD.
void appendUtf8(QByteArray& out, char32_t code)
{
    if ((code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
        code = 0xfffd;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

// The code unit of a \uXXXX escape at `at`, or -1.
int escapedUnit(const QByteArray& text, qsizetype at)
{
    if (at + 6 > text.size() || text.at(at) != '\\' || text.at(at + 1) != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6 && unit >= 0; ++i)
        unit = hexValue(text.at(i)) >= 0 ? unit * 16 + hexValue(text.at(i)) : -1;
    return unit;
}

// `text` (UTF-8) with one level of JSON escapes decoded: \uXXXX (hex digits in either case; a
// pair of escaped surrogates gives its character) and \" \\ \/ \b \f \n \r \t. A backslash
// that starts none of these stays. Null when `text` holds no escape.
QByteArray jsonUnescaped(const QByteArray& text, qsizetype)
{
    qsizetype at = text.indexOf('\\');
    if (at < 0)
        return {};
    QByteArray out;
    out.reserve(text.size());
    qsizetype copied = 0;
    bool decoded = false;
    const qsizetype n = text.size();
    while (at >= 0 && at + 1 < n) {
        out.append(text.constData() + copied, at - copied);
        qsizetype used = 2;
        switch (text.at(at + 1)) {
        case '"':
        case '\\':
        case '/':
            out += text.at(at + 1);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            const int unit = escapedUnit(text, at);
            const int low = unit >= 0xd800 && unit < 0xdc00 ? escapedUnit(text, at + 6) : -1;
            if (low >= 0xdc00 && low < 0xe000) {
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xd800) << 10) + (char32_t(low) - 0xdc00));
                used = 12;
            } else if (unit >= 0) {
                appendUtf8(out, char32_t(unit));
                used = 6;
            } else {
                out += '\\';
                used = 1;
            }
            break;
        }
        default:
            out += '\\';
            used = 1;
        }
        decoded = decoded || used > 1;
        copied = at + used;
        at = text.indexOf('\\', copied);
    }
    if (!decoded)
        return {};
    out.append(text.constData() + copied, n - copied);
    return out;
}

// How a text writes one byte as an escape.
enum class ByteEscapes {
    percent,         // %64
    form,            // %64, and '+' for a space
    quotedPrintable, // =64, and '=' at the end of a line joining it to the next
    backslash,       // \x64 or the octal \144, as C and Python write bytes
};

// An escape of a text: how many characters it takes, and the byte it stands for (-1 for one that
// stands for none, as a soft line break). No escape takes 0 characters.
struct Escape
{
    qsizetype length;
    int byte;
};

constexpr Escape kNoEscape{0, -1};

// The byte of the two hex digits at `at`, or -1.
int hexByteAt(const QByteArray& text, qsizetype at)
{
    if (at + 1 >= text.size() || hexValue(text.at(at)) < 0 || hexValue(text.at(at + 1)) < 0)
        return -1;
    return hexValue(text.at(at)) * 16 + hexValue(text.at(at + 1));
}

Escape byteEscapeAt(const QByteArray& text, qsizetype at, ByteEscapes escapes)
{
    const qsizetype n = text.size();
    const char c = text.at(at);
    switch (escapes) {
    case ByteEscapes::form:
        if (c == '+')
            return {1, ' '};
        [[fallthrough]];
    case ByteEscapes::percent:
        return c == '%' && hexByteAt(text, at + 1) >= 0 ? Escape{3, hexByteAt(text, at + 1)} : kNoEscape;
    case ByteEscapes::quotedPrintable:
        if (c != '=')
            return kNoEscape;
        if (hexByteAt(text, at + 1) >= 0)
            return {3, hexByteAt(text, at + 1)};
        if (at + 2 < n && text.at(at + 1) == '\r' && text.at(at + 2) == '\n')
            return {3, -1};
        return at + 1 < n && text.at(at + 1) == '\n' ? Escape{2, -1} : kNoEscape;
    case ByteEscapes::backslash: {
        if (c != '\\' || at + 1 >= n)
            return kNoEscape;
        if (text.at(at + 1) == 'x')
            return hexByteAt(text, at + 2) >= 0 ? Escape{4, hexByteAt(text, at + 2)} : kNoEscape;
        int value = 0;
        qsizetype digits = 0;
        for (; digits < 3 && at + 1 + digits < n; ++digits) {
            const char digit = text.at(at + 1 + digits);
            if (digit < '0' || digit > '7')
                break;
            value = value * 8 + (digit - '0');
        }
        return digits > 0 && value <= 0xff ? Escape{1 + digits, value} : kNoEscape;
    }
    }
    return kNoEscape;
}

// `text` with each escaped byte turned into its byte. Null when it holds no escape.
QByteArray byteEscapesDecoded(const QByteArray& text, ByteEscapes escapes)
{
    const char lead = escapes == ByteEscapes::quotedPrintable ? '=' : escapes == ByteEscapes::backslash ? '\\' : '%';
    if (!text.contains(lead) && !(escapes == ByteEscapes::form && text.contains('+')))
        return {};
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* written = out.data();
    bool decoded = false;
    for (qsizetype at = 0; at < n;) {
        const Escape escape = byteEscapeAt(text, at, escapes);
        if (escape.length == 0) {
            *written++ = text.at(at++);
            continue;
        }
        if (escape.byte >= 0)
            *written++ = char(escape.byte);
        at += escape.length;
        decoded = true;
    }
    if (!decoded)
        return {};
    out.truncate(written - out.constData());
    return out;
}

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A byte written at `at` as an item of a list: two hex digits, or 0x and one or two, standing
// apart from the letters and digits around them.
Escape listedByteAt(const QByteArray& text, qsizetype at)
{
    const qsizetype n = text.size();
    if (at > 0 && isAsciiAlnum(text.at(at - 1)))
        return kNoEscape;
    const bool prefixed = at + 1 < n && text.at(at) == '0' && (text.at(at + 1) == 'x' || text.at(at + 1) == 'X');
    const qsizetype digits = prefixed ? at + 2 : at;
    qsizetype end = digits;
    int value = 0;
    for (; end < n && end - digits < 2 && hexValue(text.at(end)) >= 0; ++end)
        value = value * 16 + hexValue(text.at(end));
    if ((prefixed ? end == digits : end - digits != 2) || (end < n && isAsciiAlnum(text.at(end))))
        return kNoEscape;
    return {end - at, value};
}

bool isListSeparator(char c)
{
    return c == ' ' || c == ',' || c == ':' || c == ';' || c == '-' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes of each list of byte values in hex in `text`, apart by a separator of up to three
// characters (64 65 6d, 64:65:6d, 0x64,0x65, 0x64, 0x65). The lists follow each other, a zero
// byte after each; a list shorter than `shortest` bytes is left out. Null when none is left.
QByteArray hexListsDecoded(const QByteArray& text, qsizetype shortest)
{
    constexpr qsizetype kLongestSeparator = 3;
    QByteArray out;
    const qsizetype n = text.size();
    for (qsizetype at = 0; at < n;) {
        Escape item = listedByteAt(text, at);
        if (item.length == 0) {
            ++at;
            continue;
        }
        const qsizetype before = out.size();
        while (item.length > 0) {
            out += char(item.byte);
            at += item.length;
            qsizetype next = at;
            while (next < n && next - at < kLongestSeparator && isListSeparator(text.at(next)))
                ++next;
            item = next > at && next < n ? listedByteAt(text, next) : kNoEscape;
            if (item.length > 0)
                at = next;
        }
        if (out.size() - before < shortest)
            out.truncate(before);
        else
            out += '\0';
    }
    return out.isEmpty() ? QByteArray() : out;
}

constexpr qsizetype kLongestHtmlName = 8;

// The HTML character reference at `at` (a '&'): numeric (&#112; or &#x70;) or named (&amp;),
// the closing ';' left out or not; a name without it is the longest one the letters begin with.
// Its length in `length`; no code point when none stands there.
std::optional<char32_t> htmlReferenceAt(const QByteArray& text, qsizetype at, qsizetype& length)
{
    const qsizetype n = text.size();
    qsizetype end = at + 1;
    if (end < n && text.at(end) == '#') {
        ++end;
        const bool hex = end < n && (text.at(end) == 'x' || text.at(end) == 'X');
        if (hex)
            ++end;
        const qsizetype digits = end;
        char32_t code = 0;
        for (; end < n; ++end) {
            const int value = hex ? hexValue(text.at(end)) : decimalValue(text.at(end));
            if (value < 0)
                break;
            // held just past the last code point, so that many digits cannot overflow
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(value), 0x110000);
        }
        if (end == digits || code >= 0x110000)
            return std::nullopt;
        length = end - at + (end < n && text.at(end) == ';' ? 1 : 0);
        return code;
    }
    while (end < n && end - at <= kLongestHtmlName && isAsciiAlnum(text.at(end)))
        ++end;
    const bool closed = end < n && text.at(end) == ';';
    for (qsizetype nameEnd = end; nameEnd > at + 1; --nameEnd) {
        const auto found = htmlNames().find(std::string_view(text.constData() + at + 1, size_t(nameEnd - at - 1)));
        if (found != htmlNames().end()) {
            length = nameEnd - at + (closed && nameEnd == end ? 1 : 0);
            return found->second;
        }
    }
    return std::nullopt;
}

// `text` with each HTML character reference turned into the UTF-8 of its code point. Null when
// it holds none.
QByteArray htmlReferencesDecoded(const QByteArray& text, qsizetype)
{
    qsizetype at = text.indexOf('&');
    if (at < 0)
        return {};
    QByteArray out;
    qsizetype copied = 0;
    const qsizetype n = text.size();
    while (at >= 0) {
        qsizetype length = 1;
        if (const std::optional<char32_t> code = htmlReferenceAt(text, at, length)) {
            if (copied == 0)
                out.reserve(n);
            out.append(text.constData() + copied, at - copied);
            appendUtf8(out, *code);
            copied = at + length;
        }
        at = text.indexOf('&', at + length);
    }
    if (copied == 0)
        return {};
    out.append(text.constData() + copied, n - copied);
    return out;
}

// An encoding that packs `bits` bits into each of its characters: the value of each ASCII
// character, -1 for those outside its alphabet.
struct Alphabet
{
    std::array<qint8, 128> values;
    int bits;
};

constexpr Alphabet makeAlphabet(std::string_view letters, int bits)
{
    Alphabet a{{}, bits};
    a.values.fill(-1);
    for (size_t i = 0; i < letters.size(); ++i)
        a.values[size_t(uchar(letters[i]))] = qint8(i);
    return a;
}

// Base64 of the standard and the url-safe alphabets together.
constexpr Alphabet kBase64 = [] {
    Alphabet a = makeAlphabet(encoding::kBase64Letters, 6);
    a.values['-'] = 62;
    a.values['_'] = 63;
    return a;
}();

// Base32 (RFC 4648), its letters in either case.
constexpr Alphabet kBase32 = [] {
    Alphabet a = makeAlphabet(encoding::kBase32Letters, 5);
    for (char c = 'a'; c <= 'z'; ++c)
        a.values[size_t(c)] = a.values[size_t(c - 'a' + 'A')];
    return a;
}();

// Hex digits in either case.
constexpr Alphabet kHex = [] {
    Alphabet a = makeAlphabet("0123456789abcdef", 4);
    for (char c = 'A'; c <= 'F'; ++c)
        a.values[size_t(c)] = a.values[size_t(c - 'A' + 'a')];
    return a;
}();

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The bytes of each run of `alphabet`'s characters in `text`; a line break inside a run (as
// Base64 is wrapped at 76 characters) does not end it. Each run is decoded from each of its
// first characters up to a whole number of bytes (two for hex, four for Base64, eight for
// Base32), so that an encoding that starts inside the run is read in step whatever stands
// before it; the bytes decoded hold a secret at whichever alignment it was encoded. The runs
// follow each other, offset by offset, a zero byte after each; a run too short to hold
// `shortest` bytes is left out. Null when no run is long enough.
QByteArray runsDecoded(const QByteArray& text, qsizetype shortest, const Alphabet& alphabet)
{
    const auto value = [&](char c) { return uchar(c) < alphabet.values.size() ? alphabet.values[uchar(c)] : -1; };
    const int offsets = std::lcm(alphabet.bits, 8) / alphabet.bits;
    const char* chars = text.constData();
    const qsizetype n = text.size();
    QByteArray decoded;
    for (int offset = 0; offset < offsets; ++offset) {
        qsizetype at = 0;
        while (at < n) {
            if (value(chars[at]) < 0) {
                ++at;
                continue;
            }
            const qsizetype start = at;
            qsizetype length = 0;
            for (;;) {
                for (; at < n && value(chars[at]) >= 0; ++at)
                    ++length;
                qsizetype past = at;
                while (past < n && past - at < 2 && isLineBreak(chars[past]))
                    ++past;
                if (past == at || past == n || value(chars[past]) < 0)
                    break;
                at = past;
            }
            if (length * alphabet.bits / 8 < shortest)
                continue;
            const qsizetype before = decoded.size();
            decoded.resize(before + length + 1);
            char* out = decoded.data() + before;
            qsizetype written = 0;
            quint32 bits = 0;
            int held = 0;
            int skipped = 0;
            for (qsizetype i = start; i < at; ++i) {
                const int v = value(chars[i]);
                if (v < 0)
                    continue;
                if (skipped < offset) {
                    ++skipped;
                    continue;
                }
                bits = (bits << alphabet.bits) | quint32(v);
                held += alphabet.bits;
                if (held >= 8) {
                    held -= 8;
                    out[written++] = char((bits >> held) & 0xff);
                }
            }
            out[written++] = '\0';
            decoded.resize(before + written);
        }
    }
    return decoded;
}

// The stretches of `decoded` that read as text (printable characters, spaces, tabs and line
// breaks) and are at least `shortest` bytes long, a zero byte after each: every form writes a
// secret as text, so only these may hold one in another form.
QByteArray textStretches(const QByteArray& decoded, qsizetype shortest)
{
    QByteArray out;
    const char* bytes = decoded.constData();
    const qsizetype n = decoded.size();
    for (qsizetype at = 0; at < n; ++at) {
        const qsizetype start = at;
        while (at < n) {
            const uchar c = uchar(bytes[at]);
            if ((c >= 0x20 && c < 0x7f) || c == '\t' || isLineBreak(char(c))) {
                ++at;
            } else {
                // A character past ASCII goes on the stretch; any other byte ends it.
                const auto [length, code] = encoding::codePointAt(reinterpret_cast<const uchar*>(bytes), at, n);
                if (c < 0x80 || !code)
                    break;
                at += length;
            }
        }
        if (at - start >= shortest) {
            out.append(bytes + start, at - start);
            out += '\0';
        }
    }
    return out;
}

// The stretches of `decoded` that read as UTF-16 text of the first 256 code points (each unit a
// zero byte and a printable one, in either byte order), at least `shortest` units long and three
// at least, in UTF-8 a zero byte after each: a short secret's UTF-16 encoded inside a longer run
// is read so. (The zero byte after each run decoded makes a unit of its last byte by chance.)
QByteArray utf16Stretches(const QByteArray& decoded, qsizetype shortest)
{
    shortest = std::max<qsizetype>(shortest, 3);
    const auto* bytes = reinterpret_cast<const uchar*>(decoded.constData());
    const qsizetype n = decoded.size();
    QByteArray out;
    for (const int high : {1, 0}) {
        for (qsizetype start = 0; start < 2; ++start) {
            qsizetype units = 0;
            qsizetype kept = out.size();
            for (qsizetype at = start; at + 1 < n; at += 2) {
                const uchar value = bytes[at + 1 - high];
                if (bytes[at + high] == 0 && (value >= 0x20 || value == '\t') && value != 0x7f) {
                    if (value < 0x80) {
                        out += char(value);
                    } else {
                        out += char(0xc0 | (value >> 6));
                        out += char(0x80 | (value & 0x3f));
                    }
                    ++units;
                    continue;
                }
                if (units == 0)
                    continue;
                if (units >= shortest)
                    out += '\0';
                else
                    out.truncate(kept);
                units = 0;
                kept = out.size();
            }
            if (units >= shortest)
                out += '\0';
            else
                out.truncate(kept);
        }
    }
    return out;
}

// How many bytes of the values around a cut the joined readings keep: a short secret (fewer than
// SecretPatterns::kMinFreeChars characters of up to four bytes) and the character before it.
constexpr qsizetype kEdgeBytes = 4 * SecretPatterns::kMinFreeChars;

// The last bytes of `value`, at least `bytes` of them, from the start of a UTF-8 sequence.
QByteArrayView lastBytes(QByteArrayView value, qsizetype bytes)
{
    qsizetype start = std::max<qsizetype>(0, value.size() - bytes);
    while (start > 0 && (uchar(value.at(start)) & 0xc0) == 0x80)
        --start;
    return value.sliced(start);
}

// The first bytes of `value`, at least `bytes` of them, to the end of a UTF-8 sequence.
QByteArrayView firstBytes(QByteArrayView value, qsizetype bytes)
{
    qsizetype end = std::min(value.size(), bytes);
    while (end < value.size() && (uchar(value.at(end)) & 0xc0) == 0x80)
        ++end;
    return value.first(end);
}

// The string values of the JSON a text holds (not its keys), one after the other: a secret cut
// into two values or more reads whole. Then, a zero byte after each, the edges of each two values
// in a row joined, and of each three around a short one, so that a short secret cut into them
// stands there apart from what comes after it. Null when the text holds fewer than two values.
QByteArray jsonStringsJoined(const QByteArray& text, qsizetype)
{
    QList<QByteArrayView> values;
    const qsizetype n = text.size();
    for (qsizetype open = text.indexOf('"'); open >= 0 && open + 1 < n;) {
        qsizetype close = open + 1;
        while (close < n && text.at(close) != '"')
            close += text.at(close) == '\\' ? 2 : 1;
        if (close >= n)
            break;
        qsizetype after = close + 1;
        while (after < n && (text.at(after) == ' ' || text.at(after) == '\t' || isLineBreak(text.at(after))))
            ++after;
        if (after >= n || text.at(after) != ':')
            values.append(QByteArrayView(text).sliced(open + 1, close - open - 1));
        open = text.indexOf('"', close + 1);
    }
    if (values.size() < 2)
        return {};
    QByteArray out;
    for (const QByteArrayView value : values)
        out += value;
    out += '\0';
    for (qsizetype i = 0; i + 1 < values.size(); ++i) {
        out += lastBytes(values.at(i), kEdgeBytes);
        out += firstBytes(values.at(i + 1), kEdgeBytes);
        out += '\0';
        if (i + 2 < values.size() && values.at(i + 1).size() < kEdgeBytes) {
            out += lastBytes(values.at(i), kEdgeBytes);
            out += values.at(i + 1);
            out += firstBytes(values.at(i + 2), kEdgeBytes);
            out += '\0';
        }
    }
    return out;
}

// A form a secret may be written in: how a reader turns a text back into what it says. The
// decoder gives the bytes (UTF-8) the text reads as, or null when the text holds nothing in that
// form; `shortest` is the length in bytes of the shortest form of a secret sought.
struct SecretForm
{
    QByteArray (*decode)(const QByteArray& text, qsizetype shortest);
    // What a reader does to the text: remove one level of quoting, decode it character by
    // character, or unpack its bits.
    enum Step { unquoting, decoding, unpacking } step;
};

const SecretForm kSecretForms[] = {
    // the string values of JSON joined
    {jsonStringsJoined, SecretForm::unquoting},
    // JSON escapes, some characters escaped or all
    {jsonUnescaped, SecretForm::unquoting},
    // Base64, standard or url-safe alphabet
    {[](const QByteArray& text, qsizetype shortest) { return runsDecoded(text, shortest, kBase64); },
     SecretForm::unpacking},
    // Base32
    {[](const QByteArray& text, qsizetype shortest) { return runsDecoded(text, shortest, kBase32); },
     SecretForm::unpacking},
    // hex
    {[](const QByteArray& text, qsizetype shortest) { return runsDecoded(text, shortest, kHex); },
     SecretForm::unpacking},
    // hex bytes apart, or written 0x64
    {hexListsDecoded, SecretForm::decoding},
    // percent-encoding
    {[](const QByteArray& text, qsizetype) { return byteEscapesDecoded(text, ByteEscapes::percent); },
     SecretForm::decoding},
    // form-encoding: percent-encoding with '+' for a space
    {[](const QByteArray& text, qsizetype) { return byteEscapesDecoded(text, ByteEscapes::form); },
     SecretForm::decoding},
    // quoted-printable
    {[](const QByteArray& text, qsizetype) { return byteEscapesDecoded(text, ByteEscapes::quotedPrintable); },
     SecretForm::decoding},
    // \x and octal escapes of bytes
    {[](const QByteArray& text, qsizetype) { return byteEscapesDecoded(text, ByteEscapes::backslash); },
     SecretForm::decoding},
    // HTML character references, numeric or named
    {htmlReferencesDecoded, SecretForm::decoding},
};

// How many decodings a chain of forms may take (Base64 of percent-encoded hex is three); the
// levels of quoting removed on the way are not counted.
constexpr int kMaxChain = 3;
// How many bytes of decoded text are searched again, for each byte of the text and at least.
constexpr qsizetype kDecodedBytesPerByte = 32;
constexpr qsizetype kMinDecodedBytes = 64 << 10;

QString withheld(qsizetype bytes)
{
    return QStringLiteral("<answer of %1 bytes withheld: it repeats a secret>").arg(bytes);
}

// A secret of at least `minChars` characters.
QStringList atLeast(const QStringList& secrets, qsizetype minChars)
{
    QStringList kept;
    for (const QString& secret : secrets)
        if (secret.size() >= minChars)
            kept.append(secret);
    return kept;
}

} // namespace

namespace {

// The secrets of the sign-in and refresh bodies, which are not records.
bool isRequestKey(std::string_view key)
{
    static const std::set<std::string, std::less<>> requestKeys{"password", "token", "refresh_token"};
    return requestKeys.find(key) != requestKeys.end();
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

using Span = std::pair<qsizetype, qsizetype>;

// Where `sought` stands in `read` (`text` read without case, character for character), as a
// whole token of `text` (no letter or digit runs on into it) where `wholeOnly`.
void addSpans(QList<Span>& spans, const QString& text, const QString& read, const QString& sought, bool wholeOnly)
{
    for (qsizetype at = read.indexOf(sought); at >= 0; at = read.indexOf(sought, at + 1)) {
        const qsizetype end = at + sought.size();
        if (wholeOnly && ((at > 0 && isWordChar(text.at(at - 1)) && isWordChar(text.at(at))) ||
                          (end < text.size() && isWordChar(text.at(end)) && isWordChar(text.at(end - 1)))))
            continue;
        spans.append({at, end});
    }
}

// `text` with each span masked, spans that overlap as one.
QString withSpansMasked(const QString& text, QList<Span> spans)
{
    if (spans.isEmpty())
        return text;
    std::sort(spans.begin(), spans.end());
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < spans.size();) {
        const qsizetype start = spans.at(i).first;
        qsizetype end = spans.at(i).second;
        for (++i; i < spans.size() && spans.at(i).first < end; ++i)
            end = std::max(end, spans.at(i).second);
        out += QStringView(text).mid(copied, start - copied);
        out += SecretMask::kMask;
        copied = end;
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

bool SecretMask::isSecretKey(std::string_view key)
{
    // The fields marked secret in the record tables, and the secrets of the sign-in and
    // refresh bodies.
    return json::isSecretKey(key) || isRequestKey(key);
}

SecretMask::SecretMask(const Headers& headers, const std::optional<json::Json>& data)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
            continue;
        QString token = it.value();
        if (token.startsWith(QLatin1String("Bearer")))
            token = token.mid(6).trimmed();
        if (!token.isEmpty())
            m_values.append(token);
    }
    if (data)
        collect(*data);
}

void SecretMask::collect(const json::Json& value)
{
    if (value.is_object()) {
        for (const auto& [key, v] : value.get_ref<const json::Json::object_t&>()) {
            if (v.is_string() && isSecretKey(key)) {
                const QString secret = json::toQString(v.get_ref<const std::string&>());
                if (!secret.isEmpty())
                    m_values.append(secret);
                // A secret of a document (a voicemail code) is masked only where it stands whole.
                if (!secret.isEmpty() && !isRequestKey(key))
                    m_wholeOnly.append(secret);
            } else {
                collect(v);
            }
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            collect(element);
    }
}

void SecretMask::mask(json::Json& value) const
{
    if (value.is_object()) {
        for (auto& [key, v] : value.get_ref<json::Json::object_t&>()) {
            if ((v.is_string() && !v.get_ref<const std::string&>().empty()) || v.is_number()) {
                if (isSecretKey(key))
                    v = kMask.toStdString();
                else
                    mask(v);
            } else {
                mask(v);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value)
            mask(element);
    } else if (value.is_string() || value.is_number()) {
        // A number that holds a secret is shown as the text it becomes masked.
        const QString text = value.is_string() ? json::toQString(value.get_ref<const std::string&>())
                                               : QString::fromUtf8(json::dump(value));
        if (m_values.contains(text)) {
            value = kMask.toStdString();
            return;
        }
        const QString shown = maskedText(text);
        if (shown != text)
            value = shown.toStdString();
    }
}

QString SecretMask::maskedText(QString text) const
{
    text = maskKeyedValues(text);
    // Masked where it is found: in any case, look-alike letters read as Latin ones, a long secret
    // from any SecretPatterns::kSliceChars of it in a row.
    QList<Span> spans;
    QString read;
    for (const QString& secret : m_values) {
        const bool wholeOnly = secret.size() < SecretPatterns::kMinFreeChars || m_wholeOnly.contains(secret);
        const qsizetype shortest = wholeOnly ? secret.size() : std::min(secret.size(), SecretPatterns::kSliceChars);
        if (secret.size() < kMinInnerSecretChars || text.size() < shortest)
            continue;
        if (read.isNull())
            read = SecretPatterns::caselessInPlace(text);
        // as it stands, and as it stands inside a JSON string
        const QString quoted = QString::fromUtf8(json::dump(json::Json(secret.toStdString())));
        const QString escaped = quoted.mid(1, quoted.size() - 2);
        const QString sought = SecretPatterns::caselessInPlace(secret);
        addSpans(spans, text, read, sought, wholeOnly);
        if (escaped != secret)
            addSpans(spans, text, read, SecretPatterns::caselessInPlace(escaped), wholeOnly);
        if (wholeOnly)
            continue;
        for (const QString& slice : SecretPatterns::slicesOf(sought))
            addSpans(spans, text, read, slice, false);
    }
    return withSpansMasked(text, std::move(spans));
}

json::Json SecretMask::masked(json::Json value) const
{
    mask(value);
    return value;
}

QString SecretMask::body(const QByteArray& bytes) const
{
    QString text;
    std::optional<json::Json> parsed;
    try {
        parsed = json::parse(bytes);
    } catch (const json::ReadError&) {
    }
    if (parsed && (parsed->is_object() || parsed->is_array())) {
        // Masked where the secrets stand; a short secret still left inside a text (where masking
        // it would garble the rest) withholds the answer.
        text = QString::fromUtf8(json::dump(masked(std::move(*parsed))));
    } else {
        // Only the head can be shown: it is masked with enough beyond it to hold a secret that
        // starts within it. A UTF-8 byte gives one character at most, four bytes one at least.
        qsizetype longest = 0;
        for (const QString& secret : m_values)
            longest = std::max(longest, secret.size());
        text = maskedText(QString::fromUtf8(bytes.left(4 * (kMaxBodyText + kSecretReach + longest))));
    }
    // Only what is shown can reveal a secret: the head kept, and enough beyond it to hold a
    // secret that starts within it.
    if (reveals(text.size() > kMaxBodyText + kSecretReach ? text.left(kMaxBodyText + kSecretReach) : text))
        return withheld(bytes.size());
    if (text.size() > kMaxBodyText) {
        // never cut inside a pair: the text must read back the same from its UTF-8
        const qsizetype cut = text.at(kMaxBodyText - 1).isHighSurrogate() ? kMaxBodyText - 1 : kMaxBodyText;
        text = text.left(cut) + QStringLiteral("… <%1 bytes>").arg(bytes.size());
    }
    return text;
}

bool SecretMask::withholds(QStringView text, qsizetype shownChars) const
{
    return reveals(maskedText(text.left(shownChars + kSecretReach).toString()));
}

QString SecretMask::withheldText(qsizetype characters)
{
    return QStringLiteral("<text of %1 characters withheld: it repeats a secret>").arg(characters);
}

bool SecretMask::reveals(const QString& text, qsizetype minChars) const
{
    if (atLeast(m_values, minChars).isEmpty())
        return false;
    // Every form computed from the secrets is looked for in the text and in each text read from
    // it; decoding only adds what these forms miss.
    const std::shared_ptr<const SecretPatterns> patterns = SecretPatterns::of(m_values, m_wholeOnly);
    // Decoded bytes hold short strings by chance: only longer forms are looked for in them.
    const qsizetype shortestForm = patterns->shortestBytes(minChars, false);
    const qsizetype shortestDecoded = patterns->shortestBytes(minChars, true);
    using Read = SecretPatterns::Reading;
    struct Reading
    {
        QByteArray text;
        int chain;
        int quotes;
        bool unpacked;
    };
    QList<Reading> readings{{text.normalized(QString::NormalizationForm_C).toUtf8(), 0, 0, false}};
    if (patterns->foundIn(readings.first().text, minChars, Read::asItStands))
        return true;
    // Each text read is searched again in every form, breadth first, while the budget lasts; a
    // text past it is withheld, as unread.
    qsizetype budget = kDecodedBytesPerByte * readings.first().text.size() + kMinDecodedBytes;
    for (qsizetype next = 0; next < readings.size(); ++next) {
        const Reading reading = std::exchange(readings[next], {});
        for (const SecretForm& form : kSecretForms) {
            const int chain = reading.chain + (form.step == SecretForm::unquoting ? 0 : 1);
            const int quotes = reading.quotes + (form.step == SecretForm::unquoting ? 1 : 0);
            const bool unpacked = reading.unpacked || form.step == SecretForm::unpacking;
            const Read read = unpacked ? Read::unpacked : chain > 0 ? Read::decoded : Read::asItStands;
            const qsizetype shortest = chain > 0 ? shortestDecoded : shortestForm;
            const QByteArray decoded = form.decode(reading.text, shortest);
            if (decoded.isNull())
                continue;
            // Read as UTF-16 too, but not read further: its bytes are those of the stretches.
            if (form.step != SecretForm::unquoting && decoded.contains('\0') &&
                patterns->foundIn(utf16Stretches(decoded, shortest), minChars, read))
                return true;
            QByteArray further = textStretches(decoded, shortest);
            if (further.isEmpty())
                continue;
            if (patterns->foundIn(further, minChars, read))
                return true;
            if (chain >= kMaxChain || quotes >= SecretPatterns::kQuotingLevels)
                continue;
            if (further.size() > budget)
                return true;
            budget -= further.size();
            readings.append({std::move(further), chain, quotes, unpacked});
        }
    }
    return false;
}

} // namespace halix
