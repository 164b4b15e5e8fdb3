#pragma once

#include <QLabel>

#include <functional>

namespace halix::ui {

// A label that shows the text of a translation key and follows the interface language.
class TranslatedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TranslatedLabel(QString key, QWidget* parent = nullptr);
    // The text is made from the translation at each language change.
    TranslatedLabel(std::function<QString()> text, QWidget* parent = nullptr);
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<QString()> m_text;
};

} // namespace halix::ui
