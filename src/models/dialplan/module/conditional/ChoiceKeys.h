#pragma once

// Keys of the voice-menu entries.

#include <QList>
#include <QString>

namespace halix {

// The decimal text of the smallest i from 0 that is none of `usedKeys`: gaps are filled
// first ("0", "2" give "1"; "0" to "9" give "10").
inline QString findAvailableChoiceKey(const QList<QString>& usedKeys)
{
    for (qsizetype i = 0;; ++i) {
        const QString candidate = QString::number(i);
        if (!usedKeys.contains(candidate))
            return candidate;
    }
}

// The keys of a list of entries, in order.
template <class Entry> QList<QString> choiceKeys(const QList<Entry>& entries)
{
    QList<QString> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries)
        keys.append(entry.key);
    return keys;
}

} // namespace halix
