#include "pages/abstract/TableColumn.h"

namespace halix::ui {

namespace {

// The value held by a variant known to hold a T.
template <class T> const T& as(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

} // namespace

int TableValue::compare(const TableValue& other) const
{
    const int type = m_key.typeId();
    // The common kinds compared in place, without copies or the generic conversion.
    if (type == other.m_key.typeId()) {
        if (type == QMetaType::QString)
            return as<QString>(m_key).compare(as<QString>(other.m_key));
        if (type == QMetaType::LongLong) {
            const qint64 a = as<qint64>(m_key);
            const qint64 b = as<qint64>(other.m_key);
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
    const QPartialOrdering order = QVariant::compare(m_key, other.m_key);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return text().compare(other.text()); // keys of different kinds: by their texts
}

} // namespace halix::ui
