#pragma once

// Enumerated module settings. A record stores the wire text; only a form maps it to a value,
// through fromName, whose fallback stands for any text that names no value.
//
//   enum class HangupMotiveEnum { Congestion, Busy, Nothing };
//   inline constexpr EnumTable<HangupMotiveEnum, 3> kHangupMotives{{{
//       {HangupMotiveEnum::Congestion, "Congestion", "dialplans.modules.hangup.congestion"}, ...}},
//       HangupMotiveEnum::Nothing};
//   using HangupMotive = WireEnum<HangupMotiveEnum, kHangupMotives>;

#include <QList>
#include <QString>

#include <array>
#include <cstddef>

namespace halix {

template <class E> struct EnumEntry
{
    E value;
    const char* wire;
    const char* labelKey;
};

template <class E, std::size_t N> struct EnumTable
{
    std::array<EnumEntry<E>, N> entries;
    E fallback;
};

template <class E, const auto& Table> class WireEnum
{
public:
    using Enum = E;

    constexpr WireEnum(E value) : m_value(value) {}

    // The first value whose wire text equals `text` exactly, else the fallback.
    static WireEnum fromName(const QString& text)
    {
        for (const auto& entry : Table.entries)
            if (text == QLatin1StringView(entry.wire))
                return entry.value;
        return Table.fallback;
    }

    // Every value, in order.
    static QList<WireEnum> values()
    {
        QList<WireEnum> out;
        for (const auto& entry : Table.entries)
            out.append(entry.value);
        return out;
    }

    E value() const { return m_value; }
    // The wire text stored in a record.
    QString name() const { return QLatin1StringView(entry().wire); }
    // The translation key of the value's label.
    QString labelKey() const { return QLatin1StringView(entry().labelKey); }

    friend bool operator==(WireEnum, WireEnum) = default;

private:
    const EnumEntry<E>& entry() const
    {
        for (const auto& e : Table.entries)
            if (e.value == m_value)
                return e;
        return Table.entries.front();
    }

    E m_value;
};

} // namespace halix
