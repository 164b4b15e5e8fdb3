#include "pages/abstract/TableColumn.h"

namespace halix::ui {

int TableValue::compare(const TableValue& other) const
{
    if (m_key.typeId() == QMetaType::QString && other.m_key.typeId() == QMetaType::QString)
        return m_key.toString().compare(other.m_key.toString());
    const QPartialOrdering order = QVariant::compare(m_key, other.m_key);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return m_text.compare(other.m_text); // keys of different kinds: by their texts
}

} // namespace halix::ui
