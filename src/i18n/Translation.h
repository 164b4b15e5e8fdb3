#pragma once
// Temporary stand-in until translations land from the core services branch.
#include <QStringList>
namespace halix {
inline QString getTranslation(const QString& key, const QStringList& values = {})
{
    QString out = key;
    for (int i = 0; i < values.size(); ++i) out += QLatin1Char(' ') + values[i];
    return out;
}
} // namespace halix
