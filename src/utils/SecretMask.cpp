#include "utils/SecretMask.h"

#include "models/json/SecretKeys.h"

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

// Whether `secret` stands anywhere in `text`, as it is or as it stands inside a JSON string.
bool standsIn(const QString& text, const QString& secret)
{
    const QString quoted = QString::fromUtf8(json::dump(json::Json(secret.toStdString())));
    return text.contains(secret) || text.contains(QStringView(quoted).mid(1, quoted.size() - 2));
}

QString withheld(qsizetype bytes)
{
    return QStringLiteral("<answer of %1 bytes withheld: it repeats a secret>").arg(bytes);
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
        for (const QString& secret : m_values)
            if (standsIn(text, secret))
                return withheld(bytes.size());
    } else {
        text = maskedText(QString::fromUtf8(bytes));
        for (const QString& secret : m_values)
            if (standsIn(text, secret))
                return withheld(bytes.size());
    }
    if (text.size() > kMaxBodyText)
        text = text.left(kMaxBodyText) + QStringLiteral("… <%1 bytes>").arg(bytes.size());
    return text;
}

} // namespace halix
