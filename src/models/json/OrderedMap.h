#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix::json {

// A map from text to values that keeps its entry order (the order is visible, as in a
// user's function keys). Lookups are linear: these maps hold a few dozen entries.
template <class V> class OrderedMap
{
public:
    using Entry = QPair<QString, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries)
            insert(e.first, e.second);
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    std::optional<V> value(const QString& key) const
    {
        const auto i = indexOf(key);
        return i < 0 ? std::nullopt : std::optional<V>(m_entries[i].second);
    }
    // Replaces the value of an existing key in place, or appends a new entry.
    void insert(const QString& key, const V& value)
    {
        const auto i = indexOf(key);
        if (i < 0)
            m_entries.append({key, value});
        else
            m_entries[i].second = value;
    }
    bool remove(const QString& key)
    {
        const auto i = indexOf(key);
        if (i < 0)
            return false;
        m_entries.removeAt(i);
        return true;
    }
    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const auto& e : m_entries)
            out.append(e.first);
        return out;
    }

    bool operator==(const OrderedMap&) const = default;

private:
    qsizetype indexOf(const QString& key) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first == key)
                return i;
        return -1;
    }

    QList<Entry> m_entries;
};

} // namespace halix::json
