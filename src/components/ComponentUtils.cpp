/*
 * Builds a duration combobox whose texts follow the interface language. One function object
 * produces the entries, first to fill the box and then again at each language change. It holds its
 * own copy of the options, because it is used long after the call that built the box has returned.
 */
#include "components/ComponentUtils.h"

#include "components/LanguageFollower.h"
#include "utils/DateTimeUtils.h"

namespace halix::ui {

OrvoCombobox<qint64>* ComponentUtils::createDurationPicker(const QString& label, std::optional<qint64> value,
                                                           const DurationOptions& options, QWidget* parent)
{
    // The durations' texts are in the interface language.
    const auto durations = [options] {
        OrvoCombobox<qint64>::Values values;
        for (const DurationEntry& entry : DateTimeUtils::durationPickerEntries(
                 options.min, options.max, options.step, options.shortForm, options.withUnlimited,
                 options.unlimitedCustomTranslationKey, options.entries)) {
            const QString text = entry.text;
            // The seconds are the choice's value; the text searched may differ from the one shown.
            values.append(
                {entry.seconds, ComboboxValue{[text] { return plainTextView(text); }, entry.searchText, text}});
        }
        return values;
    };
    auto* picker = OrvoCombobox<qint64>::Standard(durations(), label, std::move(value), true, std::nullopt,
                                                  options.withSearch, parent);
    LanguageFollower::onChange(picker, [picker, durations] { picker->setValues(durations()); });
    return picker;
}

} // namespace halix::ui
