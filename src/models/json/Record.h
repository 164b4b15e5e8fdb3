#pragma once

// The record engine: every record declares one field table (JSON key, member, kind of key,
// default) and this file reads and writes all of them the same way.
//
//   struct Room {
//       QString name; qint64 floor = 0; std::optional<QString> note;
//       static const json::Fields<Room>& jsonFields();
//   };
//   const json::Fields<Room>& Room::jsonFields() {
//       static const json::Fields<Room> f{
//           json::required("name", &Room::name),
//           json::defaulted("floor", &Room::floor, qint64(0)),
//           json::optional("note", &Room::note)};
//       return f;
//   }
//   Room r = json::read<Room>(object);  Json out = json::write(r);
//
// Rules: a required key must be present, non-null and of the field's type; an optional key
// may be absent or null (no value, written back as null); a defaulted key absent or null
// takes its default. A value of the wrong type fails in every kind. Integers accept any
// number and keep the integer part (towards zero); texts accept only strings. Unknown keys
// are ignored. The writer writes every field, in table order.
//
// Writing: json::write(r) builds the JSON tree; json::writeBytes(r) writes the same bytes as
// dump(write(r)) straight to text (codecs with a writeText() take the fast road, others go
// through their tree writer).
//
// Copying: a record is a plain struct, so a copy with changes is a copy and assignments.
// Wrap a member field in json::carried(...) when a copy with changes must never replace it;
// json::copyWith(source, [](R& r) { ... }) then gives such fields back the source's value.

#include "models/json/Json.h"
#include "models/json/OrderedMap.h"
#include "models/json/OrderedTextMap.h"
#include "models/json/SecretKeys.h"
#include "models/json/TextWriter.h"

#include <QList>
#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace halix::json {

template <class R> class Fields;

template <class T>
concept JsonRecord = requires
{
    {T::jsonFields()};
};

template <class R> R read(const Json& value);
template <class R> Json write(const R& record);

// ---- codecs: one JSON type per C++ type -------------------------------------------------

template <class T> struct Codec;

// Writes a value as JSON text: through the codec's writeText when it has one, else through its
// tree writer.
template <class T> void writeValueText(std::string& out, const T& value)
{
    if constexpr (requires { Codec<T>::writeText(out, value); })
        Codec<T>::writeText(out, value);
    else
        text::writeJson(out, Codec<T>::write(value));
}

template <> struct Codec<QString>
{
    static QString read(const Json& v)
    {
        if (!v.is_string())
            throw ReadError({}, QStringLiteral("expected a string"));
        return toQString(v.get_ref<const std::string&>());
    }
    static Json write(const QString& s) { return s.toStdString(); }
    static void writeText(std::string& out, const QString& s) { text::writeString(out, s); }
};

template <> struct Codec<qint64>
{
    static qint64 read(const Json& v)
    {
        if (v.is_number_integer() && !v.is_number_unsigned())
            return v.get<std::int64_t>();
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                       ? std::numeric_limits<qint64>::max()
                       : static_cast<qint64>(u);
        }
        if (v.is_number_float()) {
            const double d = std::trunc(v.get<double>());
            if (d >= 9223372036854775807.0)
                return std::numeric_limits<qint64>::max();
            if (d <= -9223372036854775808.0)
                return std::numeric_limits<qint64>::min();
            return static_cast<qint64>(d);
        }
        throw ReadError({}, QStringLiteral("expected a number"));
    }
    static Json write(qint64 i) { return static_cast<std::int64_t>(i); }
    static void writeText(std::string& out, qint64 i) { text::writeInteger(out, i); }
};

template <> struct Codec<bool>
{
    static bool read(const Json& v)
    {
        if (!v.is_boolean())
            throw ReadError({}, QStringLiteral("expected true or false"));
        return v.get<bool>();
    }
    static Json write(bool b) { return b; }
    static void writeText(std::string& out, bool b) { text::writeBool(out, b); }
};

// Real numbers (module positions): any number, written with a fraction (60.0).
template <> struct Codec<double>
{
    static double read(const Json& v)
    {
        if (!v.is_number())
            throw ReadError({}, QStringLiteral("expected a number"));
        return v.get<double>();
    }
    static Json write(double d) { return d; }
};

// Any JSON value, kept as read.
template <> struct Codec<Json>
{
    static Json read(const Json& v) { return v; }
    static Json write(const Json& v) { return v; }
    static void writeText(std::string& out, const Json& v) { text::writeJson(out, v); }
};

// An object whose every value has the codec of V, in entry order.
template <class V> struct Codec<OrderedMap<V>>
{
    static OrderedMap<V> read(const Json& v)
    {
        if (!v.is_object())
            throw ReadError({}, QStringLiteral("expected an object"));
        OrderedMap<V> out;
        for (auto it = v.begin(); it != v.end(); ++it) {
            try {
                out.insert(toQString(it.key()), Codec<V>::read(it.value()));
            } catch (const ReadError& e) {
                throw e.under(toQString(it.key()));
            }
        }
        return out;
    }
    static Json write(const OrderedMap<V>& m)
    {
        Json out = Json::object();
        auto& entries = out.get_ref<Json::object_t&>();
        entries.reserve(static_cast<std::size_t>(m.size()));
        for (const auto& [k, v] : m.entries())
            entries.emplace_back(k.toStdString(), Codec<V>::write(v));
        return out;
    }
    static void writeText(std::string& out, const OrderedMap<V>& m)
    {
        out.push_back('{');
        bool first = true;
        for (const auto& [k, v] : m.entries()) {
            if (!first)
                out.push_back(',');
            first = false;
            text::writeString(out, k);
            out.push_back(':');
            writeValueText(out, v);
        }
        out.push_back('}');
    }
};

template <class T> struct Codec<QList<T>>
{
    static QList<T> read(const Json& v)
    {
        if (!v.is_array())
            throw ReadError({}, QStringLiteral("expected an array"));
        QList<T> out;
        out.reserve(static_cast<qsizetype>(v.size()));
        qsizetype i = 0;
        for (const auto& element : v) {
            try {
                out.append(Codec<T>::read(element));
            } catch (const ReadError& e) {
                throw e.at(i);
            }
            ++i;
        }
        return out;
    }
    static Json write(const QList<T>& list)
    {
        Json out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.reserve(static_cast<std::size_t>(list.size()));
        for (const auto& element : list)
            array.push_back(Codec<T>::write(element));
        return out;
    }
    static void writeText(std::string& out, const QList<T>& list)
    {
        out.push_back('[');
        bool first = true;
        for (const auto& element : list) {
            if (!first)
                out.push_back(',');
            first = false;
            writeValueText(out, element);
        }
        out.push_back(']');
    }
};

template <JsonRecord R> struct Codec<R>
{
    static R read(const Json& v) { return json::read<R>(v); }
    static Json write(const R& r) { return json::write(r); }
    static void writeText(std::string& out, const R& r) { R::jsonFields().writeTextInto(out, r); }
};

// ---- field tables -----------------------------------------------------------------------

enum class Presence { Required, Optional, Defaulted };

template <class R> struct FieldSpec
{
    const char* key;
    Presence presence;
    // Reads the field from its value, or from nullptr when the key is absent.
    std::function<void(R&, const Json*)> read;
    std::function<Json(const R&)> write;
    // Copies the field's value from another record (member fields only).
    std::function<void(R&, const R&)> keep;
    // False for a field that a copy with changes never replaces (see carried()).
    bool replaceable = true;
    // Writes the field's value as JSON text; when empty, `write` is used.
    std::function<void(std::string&, const R&)> writeText;
    // True for a password, code or token: masked wherever the console shows a document.
    bool secret = false;
};

namespace detail {
[[noreturn]] inline void fail(const char* key, const QString& reason)
{
    throw ReadError(QString::fromLatin1(key), reason);
}
template <class T> T decode(const char* key, const Json& v)
{
    try {
        return Codec<T>::read(v);
    } catch (const ReadError& e) {
        throw e.under(QString::fromLatin1(key));
    }
}
template <class R, class C> using Rec = std::conditional_t<std::is_void_v<R>, C, R>;
template <class R, class M> std::function<void(R&, const R&)> keeper(M R::*m)
{
    return [m](R& to, const R& from) { to.*m = from.*m; };
}
} // namespace detail

// A key that must be present, non-null and of the field's type.
template <class R = void, class C, class M> FieldSpec<detail::Rec<R, C>> required(const char* key, M C::*member)
{
    using Target = detail::Rec<R, C>;
    M Target::*m = member;
    return {key,
            Presence::Required,
            [key, m](Target& r, const Json* v) {
                if (!v)
                    detail::fail(key, QStringLiteral("missing"));
                if (v->is_null())
                    detail::fail(key, QStringLiteral("null where a value is required"));
                r.*m = detail::decode<M>(key, *v);
            },
            [m](const Target& r) { return Codec<M>::write(r.*m); },
            detail::keeper<Target>(m),
            true,
            [m](std::string& out, const Target& r) { writeValueText(out, r.*m); }};
}

// A key that may be absent or null: the field then has no value and is written as null. The
// field is a std::optional, or a type that reads like one (`value_type`, set from a value or
// std::nullopt, tested as a bool, read with *).
template <class R = void, class C, class O>
FieldSpec<detail::Rec<R, C>> optional(const char* key, O C::*member) requires requires
{
    typename O::value_type;
}
{
    using Target = detail::Rec<R, C>;
    using M = typename O::value_type;
    O Target::*m = member;
    return {key,
            Presence::Optional,
            [key, m](Target& r, const Json* v) {
                if (!v || v->is_null())
                    r.*m = std::nullopt;
                else
                    r.*m = detail::decode<M>(key, *v);
            },
            [m](const Target& r) { return (r.*m) ? Codec<M>::write(*(r.*m)) : Json(nullptr); },
            detail::keeper<Target>(m),
            true,
            [m](std::string& out, const Target& r) {
                if (r.*m)
                    writeValueText(out, *(r.*m));
                else
                    out += "null";
            }};
}

// A key that may be absent or null: the field then takes its default.
template <class R = void, class C, class M, class D>
FieldSpec<detail::Rec<R, C>> defaulted(const char* key, M C::*member, D defaultValue)
{
    using Target = detail::Rec<R, C>;
    M Target::*m = member;
    return {key,
            Presence::Defaulted,
            [key, m, def = M(std::move(defaultValue))](Target& r, const Json* v) {
                if (!v || v->is_null())
                    r.*m = def;
                else
                    r.*m = detail::decode<M>(key, *v);
            },
            [m](const Target& r) { return Codec<M>::write(r.*m); },
            detail::keeper<Target>(m),
            true,
            [m](std::string& out, const Target& r) { writeValueText(out, r.*m); }};
}

// A field read and written by hand (for the few keys no table can say).
template <class R>
FieldSpec<R> custom(const char* key, Presence presence, std::function<void(R&, const Json*)> readFn,
                    std::function<Json(const R&)> writeFn)
{
    return {key, presence, std::move(readFn), std::move(writeFn), nullptr, true, nullptr};
}

// A member field that a copy with changes never replaces: copyWith() gives it back the
// source's value whatever the change did to it.
template <class R> FieldSpec<R> carried(FieldSpec<R> spec)
{
    Q_ASSERT_X(spec.keep, "json::carried", "only member fields can be carried");
    spec.replaceable = false;
    return spec;
}

// A field holding a password, code or token (see json::isSecretKey).
template <class R> FieldSpec<R> secret(FieldSpec<R> spec)
{
    spec.secret = true;
    return spec;
}

// A key that is read but never written (writeFn empty).
template <class R> FieldSpec<R> readOnly(FieldSpec<R> spec)
{
    spec.write = nullptr;
    spec.writeText = nullptr;
    return spec;
}

template <class R> class Fields
{
public:
    Fields(std::initializer_list<FieldSpec<R>> specs) : m_specs(specs) { index(); }
    explicit Fields(std::vector<FieldSpec<R>> specs) : m_specs(std::move(specs)) { index(); }

    const std::vector<FieldSpec<R>>& specs() const { return m_specs; }

    int indexOf(std::string_view key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? -1 : it->second;
    }

    // Reads every field of `object` into `record`.
    void readInto(R& record, const Json& object) const
    {
        if (!object.is_object())
            throw ReadError({}, QStringLiteral("expected an object"));
        constexpr std::size_t kInline = 48;
        const Json* inlineSlots[kInline] = {};
        std::vector<const Json*> heapSlots;
        const Json** found = inlineSlots;
        if (m_specs.size() > kInline) {
            heapSlots.assign(m_specs.size(), nullptr);
            found = heapSlots.data();
        }
        for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
            const int i = indexOf(key);
            if (i >= 0)
                found[i] = &value;
        }
        for (std::size_t i = 0; i < m_specs.size(); ++i)
            m_specs[i].read(record, found[i]);
    }

    // Appends every written field of `record` to `object`, in table order.
    void writeInto(const R& record, Json& object) const
    {
        auto& entries = object.get_ref<Json::object_t&>();
        for (const auto& spec : m_specs)
            if (spec.write)
                entries.emplace_back(spec.key, spec.write(record));
    }

    // Writes `record` as a JSON object in text, as dump(write(record)) would.
    void writeTextInto(std::string& out, const R& record) const
    {
        out.push_back('{');
        bool first = true;
        for (std::size_t i = 0; i < m_specs.size(); ++i) {
            const auto& spec = m_specs[i];
            if (!spec.write)
                continue;
            out += first ? std::string_view(m_keyTexts[i]).substr(1) : std::string_view(m_keyTexts[i]);
            first = false;
            if (spec.writeText)
                spec.writeText(out, record);
            else
                text::writeJson(out, spec.write(record));
        }
        out.push_back('}');
    }

private:
    void index()
    {
        for (std::size_t i = 0; i < m_specs.size(); ++i) {
            m_index.emplace(m_specs[i].key, static_cast<int>(i));
            if (m_specs[i].secret)
                markSecretKey(m_specs[i].key);
            std::string keyText = ",";
            text::writeString(keyText, QString::fromUtf8(m_specs[i].key));
            keyText.push_back(':');
            m_keyTexts.push_back(std::move(keyText));
        }
    }

    std::vector<FieldSpec<R>> m_specs;
    // ",\"key\":" for each field, ready to append.
    std::vector<std::string> m_keyTexts;
    std::unordered_map<std::string_view, int> m_index;
};

template <class R> R read(const Json& value)
{
    R record{};
    R::jsonFields().readInto(record, value);
    return record;
}

template <class R> Json write(const R& record)
{
    Json out = Json::object();
    R::jsonFields().writeInto(record, out);
    return out;
}

// The record as JSON text (compact UTF-8), the same bytes as dump(write(record)) without
// building the tree.
template <class R> QByteArray writeBytes(const R& record)
{
    // The size last written for R: the text of a record of about that size grows at most once.
    thread_local std::size_t lastSize = 4096;
    std::string out;
    out.reserve(lastSize + lastSize / 8);
    R::jsonFields().writeTextInto(out, record);
    lastSize = out.size();
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Copy with changes: a copy of `source` changed by `change(copy)`, in which every carried
// field keeps the source's value. The source is never changed; lists and nested records are
// shared with it until written.
template <JsonRecord R, class F> R copyWith(const R& source, F&& change)
{
    R copy = source;
    std::forward<F>(change)(copy);
    for (const auto& spec : R::jsonFields().specs())
        if (!spec.replaceable)
            spec.keep(copy, source);
    return copy;
}

// Reads a value of any codec type under a path label (for top-level helpers).
template <class T> T readValue(const Json& value)
{
    return Codec<T>::read(value);
}

} // namespace halix::json
