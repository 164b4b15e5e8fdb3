#include "models/json/Json.h"

#include <simdjson.h>

#include <cstring>
#include <memory>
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

// The library's words for a read error, without their "last read" part: it quotes the text
// read, where a secret may stand in part (a console line would print a piece of a token), and may
// be megabytes long. The position they name stays; of words still long, only the start is kept.
QString errorWords(const char* what)
{
    constexpr qsizetype kMaxBytes = 1024;
    QByteArrayView words(what);
    if (const qsizetype quoted = words.indexOf(QByteArrayView("; last read: ")); quoted >= 0)
        words.truncate(quoted);
    if (words.size() <= kMaxBytes)
        return QString::fromUtf8(words);
    qsizetype cut = kMaxBytes;
    while (cut > 0 && (uchar(words.at(cut)) & 0xc0) == 0x80)
        --cut;
    return QString::fromUtf8(words.first(cut)) + QStringLiteral("…");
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
        QString text = QStringLiteral("malformed JSON: ") + errorWords(ex.what());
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

namespace {

std::optional<ReadError> textAfterNul(std::string_view text)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return ReadError(QString(), QStringLiteral("malformed JSON: text after the value at byte %1").arg(nul));
    return std::nullopt;
}

} // namespace

void refuseTextAfterNul(std::string_view text)
{
    if (auto error = textAfterNul(text))
        throw std::move(*error);
}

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

namespace {

// Besides syntax errors, a number out of range and invalid text become a ReadError at the root
// ("malformed JSON: ..." with its position), and nesting deeper than kMaxDepth a ReadError at
// the path of the value that goes too deep. Repeated keys keep the first place and the last
// value. The fast reader below takes every document it can; this one decides the rest and
// words every error.
// A malformed text is reported to the builder, not thrown, and comes back in `error`.
std::optional<Json> parseExactly(std::string_view text, std::optional<ReadError>& error)
{
    Json root;
    TreeBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        error = ReadError(QString(), QStringLiteral("malformed JSON: %1").arg(errorWords(e.what())));
        return std::nullopt;
    }
    if (!ok) {
        error = builder.error() ? *builder.error() : ReadError(QString(), QStringLiteral("malformed JSON"));
        return std::nullopt;
    }
    if ((error = textAfterNul(text)))
        return std::nullopt;
    return root;
}

// The number -0 somewhere in the text (or a string holding it as a word): the fast reader
// cannot tell it from 0, which the tree keeps as an unsigned rather than a signed integer.
bool mayHoldNegativeZero(std::string_view text)
{
    const auto bounds = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':' || c == '[' || c == ']' ||
               c == '}';
    };
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        if ((at == 0 || bounds(text[at - 1])) && (at + 2 == text.size() || bounds(text[at + 2])))
            return true;
    }
    return false;
}

// Builds the tree from a simdjson document. Returns false for anything it leaves to
// parseExactly (nesting past the limit).
class FastBuilder
{
public:
    bool build(simdjson::dom::element element, Json& slot, std::size_t depth)
    {
        switch (element.type()) {
        case simdjson::dom::element_type::OBJECT:
            return buildObject(element.get_object().value_unsafe(), slot, depth + 1);
        case simdjson::dom::element_type::ARRAY:
            return buildArray(element.get_array().value_unsafe(), slot, depth + 1);
        case simdjson::dom::element_type::STRING:
            slot = Json::string_t(element.get_string().value_unsafe());
            return true;
        case simdjson::dom::element_type::INT64: {
            // Text without a minus sign is an unsigned integer in the tree (-0 never gets here).
            const std::int64_t i = element.get_int64().value_unsafe();
            if (i < 0)
                slot = Json::number_integer_t(i);
            else
                slot = Json::number_unsigned_t(i);
            return true;
        }
        case simdjson::dom::element_type::UINT64:
            slot = Json::number_unsigned_t(element.get_uint64().value_unsafe());
            return true;
        case simdjson::dom::element_type::DOUBLE:
            slot = Json::number_float_t(element.get_double().value_unsafe());
            return true;
        case simdjson::dom::element_type::BOOL:
            slot = element.get_bool().value_unsafe();
            return true;
        case simdjson::dom::element_type::NULL_VALUE:
            slot = nullptr;
            return true;
        }
        return false;
    }

private:
    bool buildArray(simdjson::dom::array array, Json& slot, std::size_t depth)
    {
        if (depth > kMaxDepth)
            return false;
        slot = Json::array();
        auto& out = slot.get_ref<Json::array_t&>();
        out.reserve(array.size());
        for (simdjson::dom::element element : array) {
            out.emplace_back();
            if (!build(element, out.back(), depth))
                return false;
        }
        return true;
    }

    bool buildObject(simdjson::dom::object object, Json& slot, std::size_t depth)
    {
        if (depth > kMaxDepth)
            return false;
        slot = Json::object();
        auto& out = slot.get_ref<Json::object_t&>();
        if (!repeatsAKey(object)) {
            out.reserve(object.size());
            for (const simdjson::dom::key_value_pair field : object) {
                out.emplace_back(std::string(field.key), Json());
                if (!build(field.value, out.back().second, depth))
                    return false;
            }
            return true;
        }
        // A repeated key keeps its first place and takes the last value.
        std::unordered_map<std::string_view, std::size_t> places;
        for (const simdjson::dom::key_value_pair field : object) {
            const auto [it, added] = places.emplace(field.key, out.size());
            if (added)
                out.emplace_back(std::string(field.key), Json());
            Json& value = (out.begin() + std::ptrdiff_t(it->second))->second;
            value = Json();
            if (!build(field.value, value, depth))
                return false;
        }
        return true;
    }

    static std::uint64_t hashOf(std::string_view key)
    {
        std::uint64_t h = key.size() * 0x9E3779B97F4A7C15ull;
        const char* p = key.data();
        std::size_t n = key.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        if (n) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * 0x94D049BB133111EBull;
            h ^= h >> 29;
        }
        return h;
    }

    // Whether an object holds a key twice. Looks at the keys only (the values are skipped on
    // the tape), with a table reused from object to object.
    bool repeatsAKey(simdjson::dom::object object)
    {
        m_keys.clear();
        for (auto it = object.begin(); it != object.end(); ++it)
            m_keys.push_back(it.key());
        const std::size_t n = m_keys.size();
        if (n <= 8) {
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (m_keys[i] == m_keys[j])
                        return true;
            return false;
        }
        std::size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        m_slots.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = hashOf(m_keys[i]) & mask;
            for (; m_slots[at] != 0; at = (at + 1) & mask)
                if (m_keys[m_slots[at] - 1] == m_keys[i])
                    return true;
            m_slots[at] = std::uint32_t(i + 1);
        }
        return false;
    }

    std::vector<std::string_view> m_keys;
    std::vector<std::uint32_t> m_slots; // 1 + the index in m_keys of the key in each slot
};

// A simdjson parser ready for documents nested up to kMaxDepth (it refuses one level more).
std::unique_ptr<simdjson::dom::parser> newParser()
{
    auto parser = std::make_unique<simdjson::dom::parser>();
    if (parser->allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kMaxDepth + 1) != simdjson::SUCCESS)
        return nullptr;
    return parser;
}

// Texts up to this size share one parser per thread, whose buffers (about eight times the
// text) stay allocated between documents; a larger text gets a parser of its own.
constexpr std::size_t kKeptCapacity = 8 * 1024 * 1024;
thread_local std::unique_ptr<simdjson::dom::parser> t_keptParser;

std::optional<Json> parseFast(std::string_view text)
{
    if (mayHoldNegativeZero(text))
        return std::nullopt;
    std::unique_ptr<simdjson::dom::parser>& kept = t_keptParser;
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::parser* parser = nullptr;
    if (text.size() <= kKeptCapacity) {
        if (!kept)
            kept = newParser();
        parser = kept.get();
    } else {
        own = newParser();
        parser = own.get();
    }
    simdjson::dom::element root;
    if (!parser || parser->parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    Json out;
    FastBuilder builder;
    if (!builder.build(root, out, 0))
        return std::nullopt;
    return out;
}

} // namespace

// Valid documents are read by simdjson; a document it refuses (or one the exact reader would
// read differently) is read again by parseExactly, which words the error.
std::optional<Json> tryParse(std::string_view text, std::optional<ReadError>& error)
{
    error.reset();
    if (std::optional<Json> fast = parseFast(text))
        return fast;
    return parseExactly(text, error);
}

Json parse(std::string_view text)
{
    std::optional<ReadError> error;
    std::optional<Json> value = tryParse(text, error);
    if (!value)
        throw std::move(*error);
    return std::move(*value);
}

void releaseKeptParser()
{
    t_keptParser.reset();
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
