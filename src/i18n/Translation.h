#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

namespace halix {

// The text of a translation key in the table in effect, with "$1", "$2", ... replaced by
// `values` in ascending order over the whole text. A null key gives "NULL KEY"; a key
// missing from the table gives "Key not found".
QString getTranslation(const QString& key, const QStringList& values = {});

// The translation table of one interface language.
class AppLocalizations
{
public:
    explicit AppLocalizations(QString languageCode = QStringLiteral("fr"));

    const QString& languageCode() const { return m_languageCode; }
    const QHash<QString, QString>& table() const { return m_table; }

    // Fills the table from ":/resources/locales/<code>.json". False (table unchanged) when
    // the file is missing or is not a JSON object.
    bool load();

    // Fills the table from the text of a translation file; non-text values are kept as
    // their JSON text (a number becomes its digits).
    bool loadFromJson(const QByteArray& text);

    // The text of `key`, or "Key not found".
    QString translate(const QString& key) const;

    // The table in effect: the one installed last, or an empty "fr" table.
    static const AppLocalizations& of();
    static void install(AppLocalizations table);

    // The resource path of a language's table.
    static QString resourcePath(const QString& languageCode);

private:
    QString m_languageCode;
    QHash<QString, QString> m_table;
};

namespace AppLocalizationsDelegate {
// True when the locale's language is one of the six interface languages (any country).
bool isSupported(const QLocale& locale);
// A table for the locale, loaded from the resources.
AppLocalizations load(const QLocale& locale);
} // namespace AppLocalizationsDelegate

// The locale's canonical language code ("iw" reads "he").
QString canonicalLanguageCode(const QLocale& locale);

// Switches the interface language at run time: loads the table of `languageCode`, installs
// it, and tells the views. While it loads the previous table stays in effect; a code with no
// table leaves everything as it was and returns false.
class Localization : public QObject
{
    Q_OBJECT
public:
    static Localization& instance();

    QString languageCode() const { return AppLocalizations::of().languageCode(); }
    bool setLanguage(const QString& languageCode);

Q_SIGNALS:
    void languageChanged(const QString& languageCode);

private:
    Localization() = default;
};

} // namespace halix
