/*
 * Each language's name and flag code sit in one table expanded from LanguageTable.h, and the
 * lookups by language go through it. The enum expands the same list in the same order, so a
 * language's value is also its index in the table. Translation keys and flag paths are built from
 * these texts, so changing an entry changes both.
 */
#include "models/Language.h"

#include "i18n/Translation.h"

namespace halix {

namespace {
struct LanguageEntry
{
    Language language;
    const char* name;
    const char* flag;
};

constexpr LanguageEntry kLanguages[] = {
#define HALIX_LANGUAGE(name, flag) {Language::name, #name, flag},
#include "models/LanguageTable.h"
#undef HALIX_LANGUAGE
};

// The index is not checked, so the argument must be a declared enumerator: en_AU, third in the
// list, has value 2 and reads kLanguages[2].
const LanguageEntry& entry(Language language)
{
    return kLanguages[static_cast<int>(language)];
}
} // namespace

const QList<Language>& allLanguages()
{
    static const QList<Language> all = [] {
        QList<Language> list;
        for (const auto& e : kLanguages)
            list.append(e.language);
        return list;
    }();
    return all;
}

const QList<Language>& interfaceLanguages()
{
    static const QList<Language> six = {Language::fr, Language::en, Language::de,
                                        Language::es, Language::nl, Language::it};
    return six;
}

QString languageName(Language language)
{
    return QString::fromLatin1(entry(language).name);
}

QString toString(Language language)
{
    return QStringLiteral("Language.") + languageName(language);
}

std::optional<Language> fromLanguageName(const QString& name)
{
    for (const auto& e : kLanguages) {
        if (name == QLatin1String(e.name))
            return e.language;
    }
    return std::nullopt;
}

QString getCountryShortName(Language language)
{
    return QString::fromLatin1(entry(language).flag);
}

QString getLanguageFullName(Language language)
{
    return getTranslation(QStringLiteral("languages.") + languageName(language));
}

QString flagResourcePath(Language language)
{
    return QStringLiteral(":/resources/flags/") + getCountryShortName(language) + QStringLiteral(".svg");
}

} // namespace halix
