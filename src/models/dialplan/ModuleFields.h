#pragma once

// The record engine applied to dialplan modules. Every module type declares its identity
// (wire code, default label, icon) and the table of its own keys; ModuleRecord puts the
// common keys in front and gives the type its reader, writer, copy and icon. One engine,
// every type from its table.
//
//   class WaitModule final : public ModuleRecord<WaitModule, ClassicModule> {
//   public:
//       static constexpr ModuleTypeId kType{"Wait", "wait", ModuleIcons::circle_clock};
//       QString waitTime = QStringLiteral("5");
//       static ModuleFieldList<WaitModule> ownFields();   // "Next", then "WaitTime"
//   };

#include "models/dialplan/DialplanModule.h"
#include "models/json/Record.h"

#include <vector>

namespace halix {

template <class T> using ModuleFieldList = std::vector<json::FieldSpec<T>>;

struct ModuleTypeId
{
    const char* code;         // "ModuleType"
    const char* defaultLabel; // translation stem
    ModuleIcon icon;
};

// Reaches the fields a copy may not replace; only readers use it.
struct ModuleFieldAccess
{
    static void setModuleType(DialplanModule& m, QString value) { m.m_moduleType = std::move(value); }
    static void setDefaultLabel(DialplanModule& m, QString value) { m.m_defaultLabel = std::move(value); }
    static void keepObject(DialplanModule& m, const json::Json& object)
    {
        m.m_keptObject = std::make_shared<const json::Json>(object);
    }
    static const json::Json* keptObject(const DialplanModule& m) { return m.m_keptObject.get(); }
};

namespace detail {
// "ModuleType" and "defaultLabel": a text, or `fallback` when absent or null (a null fallback
// makes the key required).
template <class T>
json::FieldSpec<T> identityText(const char* key, const char* fallback, void (*set)(DialplanModule&, QString),
                                bool written)
{
    auto spec = json::custom<T>(
        key, fallback ? json::Presence::Defaulted : json::Presence::Required,
        [key, fallback, set](T& m, const json::Json* v) {
            if (!v || v->is_null()) {
                if (!fallback)
                    throw json::ReadError(QString::fromLatin1(key), QStringLiteral("missing"));
                set(m, QString::fromLatin1(fallback));
                return;
            }
            try {
                set(m, json::Codec<QString>::read(*v));
            } catch (const json::ReadError& e) {
                throw e.under(QString::fromLatin1(key));
            }
        },
        [](const T& m) { return json::Codec<QString>::write(m.moduleType()); });
    if (!written)
        spec = json::readOnly(std::move(spec));
    return spec;
}
} // namespace detail

// The eight common keys in writing order ("defaultLabel" read only). With null code and
// stem, "ModuleType" and "defaultLabel" are required (the fallback reader).
template <class T> ModuleFieldList<T> commonModuleFields(const char* code, const char* defaultLabel)
{
    return {
        detail::identityText<T>("ModuleType", code, &ModuleFieldAccess::setModuleType, true),
        json::required<T>("name", &DialplanModule::name),
        json::optional<T>("label", &DialplanModule::label),
        detail::identityText<T>("defaultLabel", defaultLabel, &ModuleFieldAccess::setDefaultLabel, false),
        json::defaulted<T>("xPos", &DialplanModule::xPos, -1.0),
        json::defaulted<T>("yPos", &DialplanModule::yPos, -1.0),
        json::defaulted<T>("shared", &DialplanModule::shared, false),
        json::optional<T>("note", &DialplanModule::note),
    };
}

// A module type: `T` derives from ModuleRecord<T, Kind> and declares kType and ownFields().
template <class T, class Kind> class ModuleRecord : public Kind
{
public:
    static const json::Fields<T>& jsonFields()
    {
        static const json::Fields<T> fields = [] {
            auto specs = commonModuleFields<T>(T::kType.code, T::kType.defaultLabel);
            auto own = T::ownFields();
            specs.insert(specs.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
            return json::Fields<T>(std::move(specs));
        }();
        return fields;
    }

    // The type's own reader; the dispatcher calls it for the type's code.
    static std::shared_ptr<const T> fromJson(const json::Json& object)
    {
        auto module = std::make_shared<T>();
        jsonFields().readInto(*module, object);
        return module;
    }

    json::Json toJson() const override
    {
        json::Json out = json::Json::object();
        jsonFields().writeInto(self(), out);
        return out;
    }

    void writeText(std::string& out) const override { jsonFields().writeTextInto(out, self()); }

    ModuleIcon icon() const override { return T::kType.icon; }

    std::shared_ptr<DialplanModule> clone() const override { return std::make_shared<T>(self()); }

protected:
    ModuleRecord() : Kind(QString::fromLatin1(T::kType.code), QString::fromLatin1(T::kType.defaultLabel)) {}
    ModuleRecord(QString name, double xPos, double yPos) : ModuleRecord()
    {
        this->name = std::move(name);
        this->xPos = xPos;
        this->yPos = yPos;
    }

private:
    const T& self() const { return static_cast<const T&>(*this); }
};

} // namespace halix

namespace halix::json {

// Modules inside a dialplan: read by the dispatcher, written by their own type.
template <> struct Codec<ModulePtr>
{
    static ModulePtr read(const Json& v) { return DialplanModule::fromJson(v); }
    static Json write(const ModulePtr& m) { return m->toJson(); }
    static void writeText(std::string& out, const ModulePtr& m) { m->writeText(out); }
};

} // namespace halix::json
