#include "models/json/Json.h"

namespace halix::json {

namespace {
QString describe(const QString& path, const QString& reason)
{
    return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason;
}
} // namespace

ReadError::ReadError(QString path, QString reason)
    : std::runtime_error(describe(path, reason).toStdString()), m_path(std::move(path)), m_reason(std::move(reason))
{}

ReadError ReadError::under(const QString& key) const
{
    if (m_path.isEmpty())
        return {key, m_reason};
    if (m_path.startsWith(QLatin1Char('[')))
        return {key + m_path, m_reason};
    return {key + QLatin1Char('.') + m_path, m_reason};
}

ReadError ReadError::at(qsizetype index) const
{
    const QString here = QStringLiteral("[%1]").arg(index);
    if (m_path.isEmpty() || m_path.startsWith(QLatin1Char('[')))
        return {here + m_path, m_reason};
    return {here + QLatin1Char('.') + m_path, m_reason};
}

Json parse(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw ReadError(QString(), QStringLiteral("malformed JSON: %1").arg(QString::fromUtf8(e.what())));
    }
}

Json parse(const QByteArray& bytes)
{
    return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray dump(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace halix::json
