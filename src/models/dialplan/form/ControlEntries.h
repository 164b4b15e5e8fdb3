#pragma once

#include "models/dialplan/form/ModuleControl.h"

#include <QHash>

namespace halix {

// The entries of a choice in insertion order, one per key: a key added again keeps its
// first place and takes the later text.
class ControlEntries
{
public:
    void add(QString key, FormText text);
    bool contains(const QString& key) const { return m_index.contains(key); }
    QList<ControlEntry> take() { return std::move(m_entries); }

private:
    QList<ControlEntry> m_entries;
    QHash<QString, qsizetype> m_index;
};

} // namespace halix
