#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace halix {

// The language codes that the PBX speaks to callers (site, users, hotel rooms, inbound
// routes, AI voice menus). Records store them by name.
enum class Language {
#define HALIX_LANGUAGE(name, flag) name,
#include "models/LanguageTable.h"
#undef HALIX_LANGUAGE
};

// All ten, in listing order.
const QList<Language>& allLanguages();

// The six languages of the console's own screens, in the order they are offered.
const QList<Language>& interfaceLanguages();

// The name written into records and preferences ("en_AU").
QString languageName(Language language);

// "Language." followed by the name.
QString toString(Language language);

// The language whose name equals `name` exactly (case-sensitive).
std::optional<Language> fromLanguageName(const QString& name);

// The two-letter code of the flag that stands for the language ("be" for nl_PE).
QString getCountryShortName(Language language);

// The translated name: the text of "languages." + name.
QString getLanguageFullName(Language language);

// Resource path of the language's flag image.
QString flagResourcePath(Language language);

} // namespace halix
