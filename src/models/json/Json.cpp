#include "models/json/Json.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace halix::json {

namespace {
// The deepest nesting a parsed document may have (the root object or array is level 1).
constexpr std::size_t kMaxDepth = 512;

QString describe(const QString& path, const QString& reason)
{
    return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason;
}

// Builds the tree from the parser's events. Unlike the library's own builder it refuses
// documents nested deeper than kMaxDepth (naming the path) and finds duplicate keys of large
// objects through an index, so a read stays linear in the number of keys.
class TreeBuilder
{
public:
    explicit TreeBuilder(Json& root) : m_root(root) {}

    bool null() { return put(Json(nullptr)) != nullptr; }
    bool boolean(bool b) { return put(Json(b)) != nullptr; }
    bool number_integer(Json::number_integer_t i) { return put(Json(i)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t u) { return put(Json(u)) != nullptr; }
    bool number_float(Json::number_float_t d, const std::string&) { return put(Json(d)) != nullptr; }
    bool string(std::string& s) { return put(Json(std::move(s))) != nullptr; }
    bool binary(Json::binary_t&) { return false; } // never produced by JSON text

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& k)
    {
        m_frames.back().key = std::move(k);
        return true;
    }
    bool end_object()
    {
        m_frames.pop_back();
        return true;
    }
    bool end_array()
    {
        m_frames.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex)
    {
        QString text = QStringLiteral("malformed JSON: ") + QString::fromUtf8(ex.what());
        if (ex.id < 100 || ex.id >= 200) // not a parse_error: its text names no position
            text += QStringLiteral(" at byte %1").arg(position);
        m_error = ReadError(QString(), text);
        return false;
    }

    const std::optional<ReadError>& error() const { return m_error; }

private:
    static constexpr std::size_t kIndexFrom = 32;

    struct Frame
    {
        Json* value;
        QString name;    // how the enclosing value reaches this one ("key", "[3]")
        std::string key; // objects: the key of the value being read
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool open(Json value)
    {
        if (m_frames.size() >= kMaxDepth) {
            QString path;
            for (const Frame& f : m_frames)
                append(path, f.name);
            append(path, childName());
            m_error = ReadError(path, QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth));
            return false;
        }
        QString name = m_frames.empty() ? QString() : childName();
        Json* slot = put(std::move(value));
        m_frames.push_back({slot, std::move(name), {}, nullptr});
        return true;
    }

    static void append(QString& path, const QString& name)
    {
        if (name.isEmpty())
            return;
        if (!path.isEmpty() && !name.startsWith(QLatin1Char('[')))
            path += QLatin1Char('.');
        path += name;
    }

    QString childName() const
    {
        const Frame& top = m_frames.back();
        if (top.value->is_array())
            return QStringLiteral("[%1]").arg(top.value->size());
        return toQString(top.key);
    }

    Json* put(Json value)
    {
        if (m_frames.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_frames.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        // A repeated key keeps its first place and takes the last value.
        if (top.index) {
            if (auto it = top.index->find(top.key); it != top.index->end()) {
                auto& slot = (object.begin() + std::ptrdiff_t(it->second))->second;
                slot = std::move(value);
                return &slot;
            }
        } else {
            for (auto& entry : object)
                if (entry.first == top.key) {
                    entry.second = std::move(value);
                    return &entry.second;
                }
        }
        object.emplace_back(std::move(top.key), std::move(value));
        if (top.index) {
            top.index->emplace(object.back().first, object.size() - 1);
        } else if (object.size() >= kIndexFrom) {
            top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            top.index->reserve(object.size() * 2);
            for (std::size_t i = 0; i < object.size(); ++i)
                top.index->emplace((object.begin() + std::ptrdiff_t(i))->first, i);
        }
        return &object.back().second;
    }

    Json& m_root;
    std::vector<Frame> m_frames;
    std::optional<ReadError> m_error;
};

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

// Besides syntax errors, a number out of range and invalid text become a ReadError at the root
// ("malformed JSON: ..." with its position), and nesting deeper than kMaxDepth a ReadError at
// the path of the value that goes too deep. Repeated keys keep the first place and the last
// value.
Json parse(std::string_view text)
{
    Json root;
    TreeBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        throw ReadError(QString(), QStringLiteral("malformed JSON: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!ok) {
        if (builder.error())
            throw *builder.error();
        throw ReadError(QString(), QStringLiteral("malformed JSON"));
    }
    return root;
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
