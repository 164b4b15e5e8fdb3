#pragma once

#include "models/json/Json.h"

#include <QString>

#include <optional>

namespace halix {

// One event of the assistant's stream.
struct VelmiraDialplanResponse
{
    int messageType = 0;
    std::optional<QString> sessionId;
    // The proposed dialplan's JSON text for a finished dialplan, else free text.
    QString answer;
    std::optional<QString> dialog;
    QString dialplanName;
    std::optional<QString> moduleType;
    std::optional<QString> moduleName;

    // Throws json::ReadError when a required key is missing or a value has the wrong type.
    static VelmiraDialplanResponse fromJson(const json::Json& object);
    // All seven keys, nulls included.
    json::Json toJson() const;

    friend bool operator==(const VelmiraDialplanResponse&, const VelmiraDialplanResponse&) = default;
};

} // namespace halix
