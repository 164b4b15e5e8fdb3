#pragma once

#include "models/json/Record.h"

namespace halix {

// One warning or error of a save: a key below "save_feedback." and its parameters.
struct SaveFeedbackAlert
{
    QString message;
    std::optional<QList<QString>> params;

    static const json::Fields<SaveFeedbackAlert>& jsonFields();
    static SaveFeedbackAlert fromJson(const json::Json& object) { return json::read<SaveFeedbackAlert>(object); }
    json::Json toJson() const { return json::write(*this); }
    bool operator==(const SaveFeedbackAlert&) const = default;
};

} // namespace halix
