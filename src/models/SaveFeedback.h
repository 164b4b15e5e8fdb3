#pragma once

#include "models/SaveFeedbackAlerts.h"

namespace halix {

// The server's answer to a save or a save-and-apply.
struct SaveFeedback
{
    qint64 result = 0;
    QString message;
    std::optional<SaveFeedbackAlerts> alert;

    // Result 200 with no warning and no error.
    bool isSuccess() const { return result == 200 && (!alert || alert->isEmpty()); }

    static const json::Fields<SaveFeedback>& jsonFields();
    static SaveFeedback fromJson(const json::Json& object) { return json::read<SaveFeedback>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const SaveFeedback&) const = default;
};

} // namespace halix
