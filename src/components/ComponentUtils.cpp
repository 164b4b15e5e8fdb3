#include "components/ComponentUtils.h"

#include "utils/DateTimeUtils.h"

namespace halix::ui {

OrvoCombobox<qint64>* ComponentUtils::createDurationPicker(const QString& label, std::optional<qint64> value,
                                                           const DurationOptions& options, QWidget* parent)
{
    OrvoCombobox<qint64>::Values values;
    for (const DurationEntry& entry : DateTimeUtils::durationPickerEntries(
             options.min, options.max, options.step, options.shortForm, options.withUnlimited,
             options.unlimitedCustomTranslationKey, options.entries)) {
        const QString text = entry.text;
        values.append({entry.seconds, ComboboxValue{[text] { return plainTextView(text); }, entry.searchText, text}});
    }
    return OrvoCombobox<qint64>::Standard(std::move(values), label, std::move(value), true, std::nullopt,
                                          options.withSearch, parent);
}

} // namespace halix::ui
