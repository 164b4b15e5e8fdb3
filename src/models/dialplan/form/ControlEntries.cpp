/*
 * Keeps the list and its key index in step.
 */
#include "models/dialplan/form/ControlEntries.h"

namespace halix {

void ControlEntries::add(QString key, FormText text)
{
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        m_entries[*it].text = std::move(text);
        return;
    }
    // The size before the append is the new entry's position.
    m_index.insert(key, m_entries.size());
    m_entries.append({std::move(key), std::move(text)});
}

} // namespace halix
