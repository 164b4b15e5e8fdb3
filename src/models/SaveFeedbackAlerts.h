#pragma once

#include "models/SaveFeedbackAlert.h"

namespace halix {

// The warnings and errors of a save.
struct SaveFeedbackAlerts
{
    QList<SaveFeedbackAlert> warnings;
    QList<SaveFeedbackAlert> errors;

    // True only when there are neither warnings nor errors.
    bool isEmpty() const { return warnings.isEmpty() && errors.isEmpty(); }

    static const json::Fields<SaveFeedbackAlerts>& jsonFields();
    static SaveFeedbackAlerts fromJson(const json::Json& object) { return json::read<SaveFeedbackAlerts>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const SaveFeedbackAlerts&) const = default;
};

} // namespace halix
