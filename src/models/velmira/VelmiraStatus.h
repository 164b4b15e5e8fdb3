#pragma once

#include "models/dialplan/Dialplan.h"

#include <QString>

#include <optional>

namespace halix {

// What the assistant panel shows and does. A field set to none is cleared.
struct VelmiraStatus
{
    std::optional<QString> sessionID;
    bool isOpened = false;
    QString userRequest;
    // None: the panel picks its text from the other fields.
    std::optional<QString> displayText;
    // The dialplan as it was before the last proposal replaced it.
    std::optional<Dialplan> oldDialplan;
    bool talkingMode = false;
    bool isWaiting = false;
    bool dialplanPropositionMode = false;
    bool errorMode = false;

    // The console form; the old dialplan is written by its name only, displayText not at all.
    QString toString() const;

    friend bool operator==(const VelmiraStatus&, const VelmiraStatus&) = default;
};

} // namespace halix
