#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace halix::json {

// Key order is kept, 60.0 stays 60.0, integers stay exact.
using Json = nlohmann::ordered_json;

// A failed read: the JSON path of the fault (`entrGlobalConfig.conferences[3].maxCall`)
// and why. The whole read fails; no partial record is produced.
class ReadError : public std::runtime_error
{
public:
    ReadError(QString path, QString reason);

    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

    // The same error seen from the enclosing object or array.
    ReadError under(const QString& key) const;
    ReadError at(qsizetype index) const;

private:
    QString m_path;
    QString m_reason;
};

// What reading a text may take in memory (the text, the reader's buffers and the tree built), in
// bytes per byte of the text, with a floor for short texts: a reader refuses a document before it
// would hold more.
inline constexpr std::size_t kMaxBuiltPerTextByte = 16;
inline constexpr std::size_t kMinBuiltBudget = 1 << 20;
std::size_t builtBudget(std::size_t textBytes);

// Parses bytes; a syntax error becomes a ReadError at the root, and so does a document that
// would take more than builtBudget() of its size to hold, counting `alsoHeld` bytes that its
// reader holds besides (the text in another form, say).
Json parse(const QByteArray& bytes, std::size_t alsoHeld = 0);
Json parse(std::string_view text, std::size_t alsoHeld = 0);
// The same without throwing: the value, or none with the error parse() throws in `error`.
std::optional<Json> tryParse(std::string_view text, std::optional<ReadError>& error, std::size_t alsoHeld = 0);
// Each thread keeps the buffers of its parser of small texts between texts (at most half a
// megabyte); a worker thread frees them with this once done.
void releaseKeptParser();

// Lets go of a tree, leaving null, without the memory the library's own teardown takes (it first
// moves every value of the tree to a list of its own): the innermost values go first.
void letGo(Json& tree);

// Lets go of a tree (see letGo) when it leaves its scope, whatever it holds then.
class TreeRelease
{
public:
    explicit TreeRelease(Json& tree) : m_tree(tree) {}
    ~TreeRelease() { letGo(m_tree); }
    TreeRelease(const TreeRelease&) = delete;
    TreeRelease& operator=(const TreeRelease&) = delete;

private:
    Json& m_tree;
};

// The library's reader takes a NUL byte for the end of the text, so a document it accepted
// may hide more text behind one; JSON has no such end. Throws the ReadError "malformed JSON:
// text after the value at byte N" when `text` holds a NUL byte.
void refuseTextAfterNul(std::string_view text);

// Whether the first byte of `text` past white space (and a UTF-8 byte order mark) is `open`:
// a document that must be an object ('{') or an array ('[') is refused before it is read.
bool opensWith(std::string_view text, char open);

// Writes compactly, as the server receives it.
QByteArray dump(const Json& value);

inline QString toQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string toStd(const QString& s)
{
    return s.toStdString();
}

// Appends a key to an object without the duplicate check of operator[]; the caller
// writes each key once.
inline void append(Json& object, const char* key, Json value)
{
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

} // namespace halix::json
