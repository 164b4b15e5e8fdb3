/*
 * Picks the singular or plural text for a count and fills numbered placeholders from a list of
 * values.
 */
#include "i18n/TranslationForms.h"

#include "i18n/Translation.h"

namespace halix {

QString getCountTranslation(const QString& key, qint64 count)
{
    const AppLocalizations& table = AppLocalizations::of();
    // In French a count of 0 asks for the ".one" key; in the other languages only 1 does.
    const bool singular = table.languageCode() == QLatin1String("fr") ? (count == 0 || count == 1) : count == 1;
    if (singular) {
        const QString one = table.translate(key + QStringLiteral(".one"));
        if (!isMissingTranslation(one))
            return one;
    }
    return getTranslation(key);
}

QString fillPlaceholders(QString text, const QStringList& values)
{
    // Each pass scans the whole text again, so a "$2" brought in by the first value is replaced by
    // the second.
    for (qsizetype n = 1; n <= values.size(); ++n)
        text.replace(QLatin1Char('$') + QString::number(n), values.at(n - 1));
    return text;
}

bool isMissingTranslation(const QString& text)
{
    return text == QLatin1String("Key not found");
}

} // namespace halix
