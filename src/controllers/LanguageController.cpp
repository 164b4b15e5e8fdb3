/*
 * Supplies the interface language from the stored preference and falls back to "fr". A change
 * takes effect in memory at once, while its storing runs on its own.
 */
#include "controllers/LanguageController.h"

#include "utils/Console.h"
#include "utils/PreferencesUtils.h"
#include "utils/Tasks.h"

namespace halix {

QCoro::Task<QString> LanguageController::build()
{
    std::optional<QString> stored;
    // A read failure is written to the console and ends as a normal "fr" value, so the holder does
    // not enter its error state from it.
    try {
        stored = co_await PreferencesUtils::getPreference(PreferenceKeys::language);
    } catch (const std::exception&) {
        Console::write(QStringLiteral("Echec d'initialisation du language"));
        co_return QStringLiteral("fr");
    }
    co_return stored.value_or(QStringLiteral("fr"));
}

void LanguageController::setLanguage(Language language)
{
    const QString name = languageName(language);
    startDetached(PreferencesUtils::addPreference(PreferenceKeys::language, name));
    setValue(name);
}

QString LanguageController::languageCodeOrDefault() const
{
    const auto& state = get();
    if (state.loading || state.hasError() || !state.value)
        return QStringLiteral("fr");
    return *state.value;
}

} // namespace halix
