/*
 * Keeps a function that makes the text rather than the text itself, so that a language change can
 * rebuild it; a key is simply wrapped in such a function.
 */
#include "components/TranslatedLabel.h"

#include "i18n/Translation.h"

#include <QEvent>

namespace halix::ui {

TranslatedLabel::TranslatedLabel(QString key, QWidget* parent)
    : TranslatedLabel([key] { return getTranslation(key); }, parent)
{}

TranslatedLabel::TranslatedLabel(std::function<QString()> text, QWidget* parent)
    : QLabel(parent), m_text(std::move(text))
{
    // Markup in a translation shows as written.
    setTextFormat(Qt::PlainText);
    retranslate();
}

void TranslatedLabel::retranslate()
{
    setText(m_text());
}

void TranslatedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

} // namespace halix::ui
