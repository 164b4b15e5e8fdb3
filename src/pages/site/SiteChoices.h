#pragma once

#include "components/OrvoCombobox.h"
#include "state/Container.h"

#include <optional>

namespace halix::ui {

// The choices shared by the site forms.
class LanguagePicker;

class SiteChoices
{
public:
    using Texts = OrvoCombobox<QString>::Values;

    // "" shown as `noneKey`, then every dialplan of the site by name, shown by label.
    static Texts dialplans(state::Container& ref, const QString& noneKey = QStringLiteral("shared.none_m"));
    // The language picker of the site forms: the ten prompt languages with their names and
    // flags, showing `code` (see showLanguage); a choice emits its `changed`.
    static LanguagePicker* languagePicker(const QString& label, const QString& code);
    // Shows the language of `code`, or no language when the code is none of the ten (the stored
    // code stays until one is chosen).
    static void showLanguage(LanguagePicker* picker, const QString& code);
    // "" then Ring0 to Ring9.
    static Texts ringtones();
    // "" shown as `noneKey`, then `numbers` as they stand.
    static Texts numbers(const QStringList& numbers, const QString& noneKey);

    // The dialplan picker of the site forms (without search, with the button that opens the
    // shown dialplan in the editor); a choice emits its `changed`.
    static OrvoCombobox<QString>* dialplanPicker(state::Container& ref, const QString& label,
                                                 std::optional<QString> value);
};

} // namespace halix::ui
