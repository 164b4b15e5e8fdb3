/*
 * Builds the value lists and pickers that the site forms share. Each list begins with an entry for
 * the empty string, so an unset value has a line of its own. Translated texts are fixed while a
 * list is built, so a caller has to build it again to show another language.
 */
#include "pages/site/SiteChoices.h"

#include "components/LanguagePicker.h"
#include "components/dialplan/DialplanPicker.h"

#include "controllers/site/DialplansController.h"
#include "i18n/Translation.h"
#include "models/Language.h"

namespace halix::ui {

SiteChoices::Texts SiteChoices::dialplans(state::Container& ref, const QString& noneKey)
{
    Texts values{{QString(), ComboboxValue::Simple(getTranslation(noneKey))}};
    for (const Dialplan& dialplan : ref.get(dialplansControllerProvider).list())
        values.append({dialplan.name, ComboboxValue::Simple(dialplan.label)});
    return values;
}

LanguagePicker* SiteChoices::languagePicker(const QString& label, const QString& code)
{
    auto* picker = new LanguagePicker(Language::fr, label, allLanguages(), false);
    // Replaces the French given above, which is only a starting value: an unknown code clears the
    // picker rather than showing French.
    showLanguage(picker, code);
    return picker;
}

void SiteChoices::showLanguage(LanguagePicker* picker, const QString& code)
{
    const std::optional<Language> language = fromLanguageName(code);
    // A picker that already shows this language is left alone, so repeated calls with the same
    // code change nothing.
    if (!language)
        picker->clearLanguage();
    else if (!picker->hasLanguage() || picker->language() != *language)
        picker->setLanguage(*language);
}

SiteChoices::Texts SiteChoices::ringtones()
{
    Texts values{{QString(), ComboboxValue::Simple(getTranslation(QStringLiteral("shared.none_f")))}};
    const QString ringtone = getTranslation(QStringLiteral("shared.ringtone"));
    // The stored value is not translated: n = 3 gives "Ring3", shown as the translated word
    // followed by " 3".
    for (int n = 0; n <= 9; ++n)
        values.append(
            {QStringLiteral("Ring%1").arg(n), ComboboxValue::Simple(ringtone + QLatin1Char(' ') + QString::number(n))});
    return values;
}

SiteChoices::Texts SiteChoices::numbers(const QStringList& numbers, const QString& noneKey)
{
    Texts values{{QString(), ComboboxValue::Simple(getTranslation(noneKey))}};
    for (const QString& number : numbers)
        values.append({number, ComboboxValue::Simple(number)});
    return values;
}

OrvoCombobox<QString>* SiteChoices::dialplanPicker(state::Container& ref, const QString& label,
                                                   std::optional<QString> value)
{
    return DialplanPicker::Standard(ref, dialplans(ref), label, std::move(value));
}

} // namespace halix::ui
