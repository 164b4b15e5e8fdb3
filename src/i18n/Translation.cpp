/*
 * Reads translation tables from JSON resources and keeps one of them in effect for the whole
 * process. Lookups go through `of()`, which reads the single static table that `install`
 * overwrites. A language change fills a separate table first and installs it only once it has
 * loaded, then emits `languageChanged`, so a failed load leaves the interface as it was.
 */
#include "i18n/Translation.h"

#include "i18n/TranslationForms.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace halix {

namespace {
const QString kInterfaceCodes[] = {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de"),
                                   QStringLiteral("es"), QStringLiteral("nl"), QStringLiteral("it")};

AppLocalizations& current()
{
    static AppLocalizations table;
    return table;
}
} // namespace

QString getTranslation(const QString& key, const QStringList& values)
{
    // Only a null string stops here; an empty but non-null key is looked up like the others.
    if (key.isNull())
        return QStringLiteral("NULL KEY");
    return fillPlaceholders(AppLocalizations::of().translate(key), values);
}

AppLocalizations::AppLocalizations(QString languageCode) : m_languageCode(std::move(languageCode)) {}

bool AppLocalizations::load()
{
    QFile file(resourcePath(m_languageCode));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadFromJson(file.readAll());
}

bool AppLocalizations::loadFromJson(const QByteArray& text)
{
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return false;
    QHash<QString, QString> table;
    table.reserve(qsizetype(parsed.size()));
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        // `dump()` would put quotes around a text, so texts are taken with `get`; a number such as
        // 5 becomes "5".
        const std::string value = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
        table.insert(QString::fromStdString(it.key()), QString::fromStdString(value));
    }
    // The new table replaces the old entries instead of merging with them, and only after the
    // parse has succeeded.
    m_table = std::move(table);
    return true;
}

QString AppLocalizations::translate(const QString& key) const
{
    return m_table.value(key, QStringLiteral("Key not found"));
}

const AppLocalizations& AppLocalizations::of()
{
    return current();
}

void AppLocalizations::install(AppLocalizations table)
{
    current() = std::move(table);
}

QString AppLocalizations::resourcePath(const QString& languageCode)
{
    return QStringLiteral(":/resources/locales/") + languageCode + QStringLiteral(".json");
}

QString canonicalLanguageCode(const QLocale& locale)
{
    // The country is dropped: "fr_CA" and "fr_FR" both give "fr".
    return QLocale::languageToCode(locale.language());
}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale)
{
    const QString code = canonicalLanguageCode(locale);
    return std::find(std::begin(kInterfaceCodes), std::end(kInterfaceCodes), code) != std::end(kInterfaceCodes);
}

AppLocalizations AppLocalizationsDelegate::load(const QLocale& locale)
{
    AppLocalizations table(canonicalLanguageCode(locale));
    table.load();
    return table;
}

Localization& Localization::instance()
{
    // Allocated once and never deleted, so it outlives the other static objects at exit.
    static Localization* localization = new Localization;
    return *localization;
}

bool Localization::setLanguage(const QString& languageCode)
{
    AppLocalizations table(canonicalLanguageCode(QLocale(languageCode)));
    if (!table.load())
        return false;
    AppLocalizations::install(std::move(table));
    Q_EMIT languageChanged(AppLocalizations::of().languageCode());
    return true;
}

} // namespace halix
