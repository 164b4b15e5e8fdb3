#pragma once

#include "components/OrvoCombobox.h"

#include <QList>
#include <QString>

#include <optional>

namespace halix::ui {

// Builders of the forms' shared controls.
class ComponentUtils
{
public:
    struct DurationOptions
    {
        qint64 min = 0;
        qint64 max = 1;
        qint64 step = 1;
        bool shortForm = true;
        bool withUnlimited = false;
        QString unlimitedCustomTranslationKey = QStringLiteral("shared.unlimited");
        bool withSearch = true;
        QList<qint64> entries; // extra durations, in seconds
    };

    // A combobox of durations in seconds: min, min + step, ... up to max in the short or long
    // spoken form (0 reads the unlimited text when asked), then each extra entry in the long form
    // (one already in the range keeps its place). The label key is translated; a choice emits
    // the box's `changed`.
    static OrvoCombobox<qint64>* createDurationPicker(const QString& label, std::optional<qint64> value,
                                                      const DurationOptions& options, QWidget* parent = nullptr);
};

} // namespace halix::ui
