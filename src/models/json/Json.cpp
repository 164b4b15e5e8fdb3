#include "models/json/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

// The memory a read takes: its text, the reader's own buffers and the tree built so far, counted
// as the allocator hands it out (a block of at least 32 bytes, its header and rounding included),
// against the budget of the text's size. Memory is counted before it is taken.
class BuiltBytes
{
public:
    explicit BuiltBytes(std::size_t textBytes, std::size_t readerBytes = 0)
        : m_budget(builtBudget(textBytes)), m_built(textBytes + readerBytes + sizeof(Json)) // and the root
    {}

    static std::size_t block(std::size_t bytes)
    {
        return bytes == 0 ? 0 : std::max<std::size_t>(32, (bytes + 8 + 15) & ~std::size_t(15));
    }

    // The memory a value holds besides its slot (a new array or object is empty).
    static std::size_t heldBy(const Json& value)
    {
        switch (value.type()) {
        case Json::value_t::string:
            return block(sizeof(Json::string_t)) + textOf(value.get_ref<const Json::string_t&>());
        case Json::value_t::array:
            return block(sizeof(Json::array_t)) + slotBytes<Json>(value.get_ref<const Json::array_t&>().capacity());
        case Json::value_t::object:
            return block(sizeof(Json::object_t)) +
                   slotBytes<Json::object_t::value_type>(value.get_ref<const Json::object_t&>().capacity());
        default:
            return 0;
        }
    }

    // The characters of a string kept outside of it (longer than its own room).
    static std::size_t textOf(const std::string& s) { return charactersOf(s.capacity()); }
    static std::size_t charactersOf(std::size_t capacity) { return capacity > 15 ? block(capacity + 1) : 0; }
    // A string value of `length` characters made to measure.
    static std::size_t stringOf(std::size_t length) { return block(sizeof(Json::string_t)) + charactersOf(length); }

    template <class T> static std::size_t slotBytes(std::size_t capacity) { return block(capacity * sizeof(T)); }

    // Counts `bytes` more; false once the count passes the budget.
    bool add(std::size_t bytes)
    {
        m_built += bytes;
        return m_built <= m_budget;
    }

    // Grows `v` to `capacity` slots. Its new slots are counted before they are taken, while the old
    // ones are still held (both are while it moves its elements); false, with nothing grown, when
    // that passes the budget.
    template <class Vector> bool reserve(Vector& v, std::size_t capacity)
    {
        using T = typename Vector::value_type;
        if (capacity <= v.capacity())
            return true;
        // An object's entry may throw while it moves (its key is const), so the library's own
        // growth would copy every value, whole trees held twice: its values are moved here, and only
        // its keys copied, each held twice until the old ones go.
        constexpr bool kCopiesKeys = !std::is_nothrow_move_constructible_v<T>;
        std::size_t keys = 0;
        if constexpr (kCopiesKeys)
            for (const T& entry : v)
                keys += textOf(entry.first);
        if (!add(slotBytes<T>(capacity) + keys))
            return false;
        const std::size_t old = slotBytes<T>(v.capacity());
        if constexpr (kCopiesKeys) {
            Vector grown;
            grown.reserve(capacity);
            for (T& entry : v)
                grown.emplace_back(std::move(entry));
            v.swap(grown);
        } else {
            v.reserve(capacity);
        }
        m_built -= old + keys;
        return true;
    }
    // Room for one more element in `v`, grown as the library grows a full vector.
    template <class Vector> bool roomForOneMore(Vector& v)
    {
        return v.size() < v.capacity() || reserve(v, v.capacity() == 0 ? 1 : 2 * v.capacity());
    }

    ReadError refusal() const
    {
        return ReadError(QString(), QStringLiteral("the document takes more than %1 bytes to hold, %2 times its size")
                                        .arg(m_budget)
                                        .arg(kMaxBuiltPerTextByte));
    }

private:
    std::size_t m_budget;
    std::size_t m_built;
};

// Builds the tree from the parser's events. Unlike the library's own builder it refuses
// documents nested deeper than kMaxDepth (naming the path) and finds duplicate keys of large
// objects through an index, so a read stays linear in the number of keys, and stops before the
// tree passes its memory budget.
class TreeBuilder
{
public:
    TreeBuilder(Json& root, std::size_t textBytes, std::size_t readerBytes)
        : m_root(root), m_built(textBytes, readerBytes)
    {}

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
        if (!slot)
            return false;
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
        if (!m_built.add(BuiltBytes::heldBy(value)))
            return overBudget();
        if (m_frames.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_frames.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            if (!m_built.roomForOneMore(array))
                return overBudget();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        // A repeated key keeps its first place and takes the last value.
        Json* repeated = nullptr;
        if (top.index) {
            if (auto it = top.index->find(top.key); it != top.index->end())
                repeated = &(object.begin() + std::ptrdiff_t(it->second))->second;
        } else {
            for (auto it = object.begin(); it != object.end() && !repeated; ++it)
                if (it->first == top.key)
                    repeated = &it->second;
        }
        if (repeated) {
            letGo(*repeated);
            *repeated = std::move(value);
            return repeated;
        }
        if (!m_built.roomForOneMore(object) || !m_built.add(BuiltBytes::textOf(top.key)))
            return overBudget();
        object.emplace_back(std::move(top.key), std::move(value));
        const std::string& key = object.back().first;
        if (top.index) {
            if (!m_built.add(kIndexEntryBytes + BuiltBytes::textOf(key)))
                return overBudget();
            top.index->emplace(key, object.size() - 1);
        } else if (object.size() >= kIndexFrom) {
            for (const auto& [known, _] : object)
                if (!m_built.add(kIndexEntryBytes + BuiltBytes::textOf(known)))
                    return overBudget();
            top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            top.index->reserve(object.size() * 2);
            for (std::size_t i = 0; i < object.size(); ++i)
                top.index->emplace((object.begin() + std::ptrdiff_t(i))->first, i);
        }
        return &object.back().second;
    }

    Json* overBudget()
    {
        m_error = m_built.refusal();
        return nullptr;
    }

    // A node of the key index and its share of the buckets, old and new while they grow.
    static constexpr std::size_t kIndexEntryBytes = 64 + 32;

    Json& m_root;
    BuiltBytes m_built;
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

// A vector of `count` bytes grown one by one: its room, and the room it had before its last growth
// (both are held while it grows).
std::size_t grownBytes(std::size_t count)
{
    const std::size_t room = std::bit_ceil(std::max<std::size_t>(count, 1));
    return BuiltBytes::block(room) + BuiltBytes::block(room / 2);
}

// What the library's reader holds besides the tree while it reads `text`: the characters it keeps
// for its error messages, from the start of the last string or number read (structure, spaces and
// the words true, false and null only add to them), and the text of the string or number it reads.
std::size_t exactReaderBytes(std::string_view text)
{
    const auto isNumberCharacter = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    const std::size_t n = text.size();
    std::size_t longestRun = 0;
    std::size_t longestToken = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '"' && c != '-' && (c < '0' || c > '9'))
            continue;
        longestRun = std::max(longestRun, i - runStart);
        runStart = i;
        const std::size_t start = i;
        if (c == '"') {
            // To the closing quote: the first one behind an even number of backslashes.
            for (;;) {
                const void* quote = std::memchr(text.data() + i + 1, '"', n - i - 1);
                if (!quote) {
                    i = n;
                    break;
                }
                i = std::size_t(static_cast<const char*>(quote) - text.data());
                std::size_t backslashes = 0;
                while (text[i - 1 - backslashes] == '\\')
                    ++backslashes;
                if (backslashes % 2 == 0)
                    break;
            }
        } else {
            while (i + 1 < n && isNumberCharacter(text[i + 1]))
                ++i;
        }
        longestToken = std::max(longestToken, std::min(i, n - 1) - start + 1);
    }
    longestRun = std::max(longestRun, n - runStart);
    return grownBytes(longestRun + 1) + grownBytes(longestToken + 1);
}

// Besides syntax errors, a number out of range and invalid text become a ReadError at the root
// ("malformed JSON: ..." with its position), and nesting deeper than kMaxDepth a ReadError at
// the path of the value that goes too deep. Repeated keys keep the first place and the last
// value. The fast reader below takes every document it can; this one decides the rest and
// words every error.
// A malformed text is reported to the builder, not thrown, and comes back in `error`.
std::optional<Json> parseExactly(std::string_view text, std::optional<ReadError>& error, std::size_t alsoHeld)
{
    Json root;
    const TreeRelease release(root); // what a refused text left (a tree returned has left it)
    TreeBuilder builder(root, text.size(), exactReaderBytes(text) + alsoHeld);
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
// parseExactly: nesting past the limit, or a tree that would pass the budget of the text, its
// parser's buffers counted.
class FastBuilder
{
public:
    FastBuilder(std::size_t textBytes, std::size_t parserBytes) : m_built(textBytes, parserBytes) {}

    bool build(simdjson::dom::element element, Json& slot, std::size_t depth)
    {
        switch (element.type()) {
        case simdjson::dom::element_type::OBJECT:
            return buildObject(element.get_object().value_unsafe(), slot, depth + 1);
        case simdjson::dom::element_type::ARRAY:
            return buildArray(element.get_array().value_unsafe(), slot, depth + 1);
        case simdjson::dom::element_type::STRING: {
            const std::string_view text = element.get_string().value_unsafe();
            if (!m_built.add(BuiltBytes::stringOf(text.size())))
                return false;
            slot = Json::string_t(text);
            return true;
        }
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
        if (depth > kMaxDepth || !m_built.add(BuiltBytes::block(sizeof(Json::array_t))))
            return false;
        slot = Json::array();
        auto& out = slot.get_ref<Json::array_t&>();
        if (!m_built.reserve(out, array.size()))
            return false;
        for (simdjson::dom::element element : array) {
            out.emplace_back();
            if (!build(element, out.back(), depth))
                return false;
        }
        return true;
    }

    bool buildObject(simdjson::dom::object object, Json& slot, std::size_t depth)
    {
        if (depth > kMaxDepth || !m_built.add(BuiltBytes::block(sizeof(Json::object_t))))
            return false;
        slot = Json::object();
        auto& out = slot.get_ref<Json::object_t&>();
        bool repeats = false;
        if (!findRepeatedKey(object, repeats))
            return false;
        if (!repeats) {
            if (!m_built.reserve(out, object.size()))
                return false;
            for (const simdjson::dom::key_value_pair field : object) {
                if (!m_built.add(BuiltBytes::charactersOf(field.key.size())))
                    return false;
                out.emplace_back(std::string(field.key), Json());
                if (!build(field.value, out.back().second, depth))
                    return false;
            }
            return true;
        }
        // A repeated key keeps its first place and takes the last value; it takes no new slot.
        std::unordered_map<std::string_view, std::size_t> places;
        for (const simdjson::dom::key_value_pair field : object) {
            auto it = places.find(field.key);
            if (it == places.end()) {
                if (!m_built.add(kPlaceBytes) || !m_built.roomForOneMore(out) ||
                    !m_built.add(BuiltBytes::charactersOf(field.key.size())))
                    return false;
                it = places.emplace(field.key, out.size()).first;
                out.emplace_back(std::string(field.key), Json());
            }
            Json& value = (out.begin() + std::ptrdiff_t(it->second))->second;
            letGo(value);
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

    // Sets `repeats` to whether an object holds a key twice. Looks at the keys only (the values
    // are skipped on the tape), with a table reused from object to object; false when the table
    // would pass the budget.
    bool findRepeatedKey(simdjson::dom::object object, bool& repeats)
    {
        const std::size_t n = object.size();
        std::size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        if (!m_built.reserve(m_keys, n) || (n > 8 && !m_built.reserve(m_slots, size)))
            return false;
        m_keys.clear();
        for (auto it = object.begin(); it != object.end(); ++it)
            m_keys.push_back(it.key());
        repeats = false;
        if (n <= 8) {
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (m_keys[i] == m_keys[j]) {
                        repeats = true;
                        return true;
                    }
            return true;
        }
        m_slots.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = hashOf(m_keys[i]) & mask;
            for (; m_slots[at] != 0; at = (at + 1) & mask)
                if (m_keys[m_slots[at] - 1] == m_keys[i]) {
                    repeats = true;
                    return true;
                }
            m_slots[at] = std::uint32_t(i + 1);
        }
        return true;
    }

    // A node of the places of a repeated key's object and its share of the buckets.
    static constexpr std::size_t kPlaceBytes = 48 + 32;

    BuiltBytes m_built;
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

// What simdjson's parser takes to read a text of `n` bytes, as version 3 sizes it: the structural
// indexes, the tape, the string buffer and the padded copy of the text.
std::size_t fastParserBytes(std::size_t n)
{
    const auto up64 = [](std::size_t x) { return (x + 63) & ~std::size_t(63); };
    return BuiltBytes::block(4 * (up64(n) + 9)) + BuiltBytes::block(8 * up64(n + 3)) +
           BuiltBytes::block(up64(5 * n / 3 + simdjson::SIMDJSON_PADDING)) +
           BuiltBytes::block(n + simdjson::SIMDJSON_PADDING);
}

// The fast reader takes a text when its parser's buffers and the text take at most half of the
// text's budget, leaving the tree the other half: texts of a few tens of kilobytes, read under the
// budget's floor. Its parser's buffers (about fifteen times the text) stay with the thread between
// texts. A larger text is read by parseExactly, which holds little besides the tree it builds.
bool fastReaderTakes(std::size_t n, std::size_t alsoHeld)
{
    return n + fastParserBytes(n) + alsoHeld <= builtBudget(n) / 2;
}

thread_local std::unique_ptr<simdjson::dom::parser> t_keptParser;

// The tree, or none: the text is left to parseExactly, which decides and words any refusal.
std::optional<Json> parseFast(std::string_view text, std::size_t alsoHeld)
{
    if (!fastReaderTakes(text.size(), alsoHeld) || mayHoldNegativeZero(text))
        return std::nullopt;
    std::unique_ptr<simdjson::dom::parser>& kept = t_keptParser;
    if (!kept)
        kept = newParser();
    simdjson::dom::element root;
    if (!kept || kept->parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    Json out;
    const TreeRelease release(out);
    FastBuilder builder(text.size(), fastParserBytes(text.size()) + alsoHeld);
    if (builder.build(root, out, 0))
        return out;
    return std::nullopt;
}

} // namespace

std::size_t builtBudget(std::size_t textBytes)
{
    return std::max(kMaxBuiltPerTextByte * textBytes, kMinBuiltBudget);
}

bool opensWith(std::string_view text, char open)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    return first != std::string_view::npos && text[first] == open;
}

// Small valid documents are read by simdjson; any other (or one the exact reader would read
// differently) is read by parseExactly, which words the error.
std::optional<Json> tryParse(std::string_view text, std::optional<ReadError>& error, std::size_t alsoHeld)
{
    error.reset();
    if (std::optional<Json> fast = parseFast(text, alsoHeld))
        return fast;
    return parseExactly(text, error, alsoHeld);
}

Json parse(std::string_view text, std::size_t alsoHeld)
{
    std::optional<ReadError> error;
    std::optional<Json> value = tryParse(text, error, alsoHeld);
    if (!value)
        throw std::move(*error);
    return std::move(*value);
}

void letGo(Json& tree)
{
    if (tree.is_array()) {
        auto& array = tree.get_ref<Json::array_t&>();
        for (Json& value : array)
            if (value.is_structured())
                letGo(value);
        array.clear();
    } else if (tree.is_object()) {
        auto& object = tree.get_ref<Json::object_t&>();
        for (auto& entry : object)
            if (entry.second.is_structured())
                letGo(entry.second);
        object.clear();
    }
    tree = nullptr;
}

void releaseKeptParser()
{
    t_keptParser.reset();
}

Json parse(const QByteArray& bytes, std::size_t alsoHeld)
{
    return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), alsoHeld);
}

QByteArray dump(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace halix::json
