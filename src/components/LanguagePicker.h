#pragma once

#include "components/OrvoCombobox.h"
#include "models/Language.h"

namespace halix::ui {

// Picks a language; each line shows the translated name (unless compact) and the flag.
class LanguagePicker : public ComboboxField
{
public:
    LanguagePicker(Language language, const std::optional<QString>& labelKey,
                   std::function<void(std::optional<Language>)> onChanged, const QList<Language>& languages,
                   bool compact, QWidget* parent = nullptr);

    void setLanguage(Language language);
    Language language() const { return m_language; }
    const QList<Language>& languages() const { return m_languages; }

protected:
    void onChosen(int index) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Language m_language;
    QList<Language> m_languages;
    std::function<void(std::optional<Language>)> m_onChanged;
    bool m_compact;
};

// The flag of a language as an image of the given size.
QPixmap languageFlag(Language language, QSize size);

} // namespace halix::ui
