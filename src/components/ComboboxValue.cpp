#include "components/ComboboxValue.h"

#include "components/Kit.h"

#include <QLabel>

namespace halix::ui {

QWidget* plainTextView(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(16));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

ComboboxValue ComboboxValue::Simple(const QString& text)
{
    return ComboboxValue{[text] { return plainTextView(text); }, text, text};
}

} // namespace halix::ui
