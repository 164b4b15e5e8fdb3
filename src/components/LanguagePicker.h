#pragma once

#include "components/OrvoCombobox.h"
#include "models/Language.h"

namespace halix::ui {

// Picks a language; each line shows the translated name (unless compact) and the flag. A
// choice emits `changed`; `language()` then holds it.
class LanguagePicker : public ComboboxField
{
    Q_OBJECT

public:
    LanguagePicker(Language language, const std::optional<QString>& labelKey, const QList<Language>& languages,
                   bool compact, QWidget* parent = nullptr);

    void setLanguage(Language language);
    // Shows no language (a stored code outside the offered ones) until one is chosen.
    void clearLanguage();
    Language language() const { return m_language; }
    // Whether a language is shown (not cleared).
    bool hasLanguage() const { return !m_cleared; }
    const QList<Language>& languages() const { return m_languages; }

protected:
    void onChosen(int index) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Language m_language;
    QList<Language> m_languages;
    bool m_compact;
    bool m_cleared = false;
};

// The flag of a language as an image of the given size.
QPixmap languageFlag(Language language, QSize size);

} // namespace halix::ui
