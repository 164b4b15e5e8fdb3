/*
 * Builds a text-only choice whose one string is searched, shown and measured, with a new label
 * made at each call of its view.
 */
#include "components/ComboboxValue.h"

#include "components/ElidedLabel.h"
#include "components/Kit.h"

namespace halix::ui {

QWidget* plainTextView(const QString& text)
{
    auto* label = new ElidedLabel;
    label->setFont(appFont(16));
    // Ignoring the width hint lets a long text be cut instead of widening its line.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFullText(text);
    return label;
}

ComboboxValue ComboboxValue::Simple(const QString& text)
{
    return ComboboxValue{[text] { return plainTextView(text); }, text, text};
}

} // namespace halix::ui
