#pragma once

#include <QString>
#include <QStringList>

namespace halix {

// The text of `key` for a count of `count`: the singular form "<key>.one" when the interface
// language reads that count in the singular (French: 0 and 1; the others: 1) and the table has
// it, else the text of `key` (the plural form).
QString getCountTranslation(const QString& key, qint64 count);

// `text` with "$1", "$2", ... replaced by `values` in ascending order (getTranslation fills its
// values so).
QString fillPlaceholders(QString text, const QStringList& values);

// True for the text that a key missing from the table yields.
bool isMissingTranslation(const QString& text);

} // namespace halix
