#include "utils/SecretMask.h"

#include "models/json/SecretKeys.h"


namespace halix {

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
    } else if (value.is_string() && !m_values.isEmpty()) {
        if (m_values.contains(json::toQString(value.get_ref<const std::string&>())))
            value = kMask.toStdString();
    }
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
        text = QString::fromUtf8(json::dump(masked(std::move(*parsed))));
    } else {
        text = QString::fromUtf8(bytes);
        for (const QString& secret : m_values)
            if (text.contains(secret))
                return QStringLiteral("<answer of %1 bytes withheld: it repeats a secret>").arg(bytes.size());
    }
    if (text.size() > kMaxBodyText)
        text = text.left(kMaxBodyText) + QStringLiteral("… <%1 bytes>").arg(bytes.size());
    return text;
}

} // namespace halix
