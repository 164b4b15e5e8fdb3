#include "utils/SecretMask.h"

#include "models/json/SecretKeys.h"

#include <algorithm>
#include <array>
#include <limits>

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

// How many times escapes are decoded, one level of quoting each: JSON quoted in a JSON string
// quoted in a message, and so on.
constexpr int kMaxEscapeLevels = 8;

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// `text` with one level of JSON escapes decoded: \uXXXX (hex digits in either case; a pair
// of escaped surrogates gives its character) and \" \\ \/ \b \f \n \r \t. A backslash that
// starts none of these stays. A null text when `text` holds no escape.
QString decodedEscapes(const QString& text)
{
    qsizetype at = text.indexOf(QLatin1Char('\\'));
    if (at < 0)
        return {};
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    bool decoded = false;
    const qsizetype n = text.size();
    while (at >= 0 && at + 1 < n) {
        out += QStringView(text).mid(copied, at - copied);
        const char16_t e = text.at(at + 1).unicode();
        qsizetype used = 2;
        switch (e) {
        case u'"':
        case u'\\':
        case u'/':
            out += QChar(e);
            break;
        case u'b':
            out += QLatin1Char('\b');
            break;
        case u'f':
            out += QLatin1Char('\f');
            break;
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'u': {
            int code = 0;
            for (qsizetype i = at + 2; i < at + 6 && code >= 0; ++i)
                code = i < n && hexValue(text.at(i).unicode()) >= 0 ? code * 16 + hexValue(text.at(i).unicode()) : -1;
            if (code >= 0) {
                out += QChar(char16_t(code));
                used = 6;
            } else {
                out += QLatin1Char('\\');
                used = 1;
            }
            break;
        }
        default:
            out += QLatin1Char('\\');
            used = 1;
        }
        decoded = decoded || used > 1;
        copied = at + used;
        at = text.indexOf(QLatin1Char('\\'), copied);
    }
    if (!decoded)
        return {};
    out += QStringView(text).mid(copied);
    return out;
}

// The values of the Base64 characters of the standard and the url-safe alphabets; -1 for others.
constexpr std::array<qint8, 128> kBase64Values = [] {
    std::array<qint8, 128> values{};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values[size_t('A' + i)] = qint8(i);
        values[size_t('a' + i)] = qint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values[size_t('0' + i)] = qint8(52 + i);
    values['+'] = values['-'] = 62;
    values['/'] = values['_'] = 63;
    return values;
}();

int base64Value(char16_t c)
{
    return c < kBase64Values.size() ? kBase64Values[c] : -1;
}

// Whether a run of Base64 characters in `text` decodes to bytes that hold one of `secrets`.
// Each run is decoded from each of its first four characters, so that an encoding that starts
// inside the run is read in step whatever stands before it; the bytes decoded hold the secret
// at whichever of the three alignments it was encoded. The runs decoded from the same offset
// are searched together, a zero byte between two runs.
bool base64Holds(QStringView text, const QList<QByteArray>& secrets)
{
    constexpr qsizetype kSearchedBytes = 64 * 1024;
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    for (const QByteArray& secret : secrets)
        shortest = std::min(shortest, secret.size());
    std::array<QByteArray, 4> decoded;
    for (QByteArray& bytes : decoded)
        bytes.reserve(2 * kSearchedBytes);
    const auto searched = [&] {
        bool found = false;
        for (QByteArray& bytes : decoded) {
            for (const QByteArray& secret : secrets)
                found = found || bytes.contains(secret);
            bytes.resize(0);
        }
        return found;
    };
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype at = 0;
    while (at < n) {
        if (base64Value(chars[at]) < 0) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < n && base64Value(chars[at]) >= 0)
            ++at;
        const qsizetype length = at - start;
        // A run decodes to three bytes for four characters at most.
        if (length * 3 / 4 < shortest)
            continue;
        for (qsizetype offset = 0; offset < 4; ++offset) {
            QByteArray& bytes = decoded[size_t(offset)];
            const qsizetype before = bytes.size();
            bytes.resize(before + length + 1);
            char* out = bytes.data() + before;
            qsizetype written = 0;
            quint32 bits = 0;
            int held = 0;
            for (qsizetype i = start + offset; i < at; ++i) {
                bits = (bits << 6) | quint32(base64Value(chars[i]));
                held += 6;
                if (held >= 8) {
                    held -= 8;
                    out[written++] = char((bits >> held) & 0xff);
                }
            }
            out[written++] = '\0';
            bytes.resize(before + written);
        }
        if (decoded[0].size() >= kSearchedBytes && searched())
            return true;
    }
    return searched();
}

QString withheld(qsizetype bytes)
{
    return QStringLiteral("<answer of %1 bytes withheld: it repeats a secret>").arg(bytes);
}

QString withheldText(qsizetype characters)
{
    return QStringLiteral("<text of %1 characters withheld: it repeats a secret>").arg(characters);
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

bool SecretMask::isSecretKey(std::string_view key)
{
    // The fields marked secret in the record tables, and the secrets of the sign-in and
    // refresh bodies, which are not records.
    static const std::set<std::string, std::less<>> requestKeys{"password", "token", "refresh_token"};
    return json::isSecretKey(key) || requestKeys.find(key) != requestKeys.end();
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
    } else if (value.is_string()) {
        const QString text = json::toQString(value.get_ref<const std::string&>());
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
    for (const QString& secret : m_values) {
        if (secret.size() < kMinInnerSecretChars)
            continue;
        text.replace(secret, kMask);
        // as it stands inside a JSON string
        const QString quoted = QString::fromUtf8(json::dump(json::Json(secret.toStdString())));
        const QString escaped = quoted.mid(1, quoted.size() - 2);
        if (escaped != secret)
            text.replace(escaped, kMask);
    }
    return text;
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
        text = maskedText(QString::fromUtf8(bytes));
    }
    // Only what is shown can reveal a secret: the head kept, and enough beyond it to hold a
    // secret that starts within it.
    if (reveals(text.size() > kMaxBodyText + kSecretReach ? text.left(kMaxBodyText + kSecretReach) : text))
        return withheld(bytes.size());
    if (text.size() > kMaxBodyText)
        text = text.left(kMaxBodyText) + QStringLiteral("… <%1 bytes>").arg(bytes.size());
    return text;
}

QString SecretMask::shownText(const QString& text, qsizetype shownChars) const
{
    const qsizetype examined = shownChars + kSecretReach;
    if (text.size() <= examined) {
        const QString shown = maskedText(text);
        return reveals(shown) ? withheldText(text.size()) : shown;
    }
    const QString head = maskedText(text.left(examined));
    return reveals(head) ? withheldText(text.size()) : head + text.mid(examined);
}

bool SecretMask::reveals(const QString& text, qsizetype minChars) const
{
    const QStringList secrets = atLeast(m_values, minChars);
    if (secrets.isEmpty())
        return false;
    QList<QByteArray> secretBytes;
    for (const QString& secret : secrets)
        secretBytes.append(secret.toUtf8());
    QString level = text;
    for (int depth = 0; depth < kMaxEscapeLevels; ++depth) {
        for (const QString& secret : secrets)
            if (level.contains(secret))
                return true;
        if (base64Holds(level, secretBytes))
            return true;
        QString decoded = decodedEscapes(level);
        if (decoded.isNull())
            break;
        level = std::move(decoded);
    }
    return false;
}

} // namespace halix
