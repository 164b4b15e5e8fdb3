#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix::json {

// A map from text to values that keeps its entry order (the order is visible, as in a
// user's function keys). Small maps are searched in order; past kIndexFrom entries a hash
// index of the keys keeps lookups constant, so reading a large object stays linear.
template <class V> class OrderedMap
{
public:
    using Entry = QPair<QString, V>;
    static constexpr qsizetype kIndexFrom = 32;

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
        if (i >= 0) {
            m_entries[i].second = value;
            return;
        }
        m_entries.append({key, value});
        if (!m_index.isEmpty())
            m_index.insert(key, m_entries.size() - 1);
        else if (m_entries.size() > kIndexFrom)
            rebuildIndex();
    }
    bool remove(const QString& key)
    {
        const auto i = indexOf(key);
        if (i < 0)
            return false;
        m_entries.removeAt(i);
        if (!m_index.isEmpty())
            rebuildIndex();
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

    bool operator==(const OrderedMap& other) const { return m_entries == other.m_entries; }

private:
    qsizetype indexOf(const QString& key) const
    {
        if (!m_index.isEmpty())
            return m_index.value(key, -1);
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first == key)
                return i;
        return -1;
    }
    void rebuildIndex()
    {
        m_index.clear();
        if (m_entries.size() <= kIndexFrom)
            return;
        m_index.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].first, i);
    }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

} // namespace halix::json
