#pragma once

#include "models/AccountConfig.h"

namespace halix {

// The clean-up that deleting a dialplan makes: every reference to it cleared, then the
// dialplan removed from the list.
class DialplanDeletion
{
public:
    // A copy of `document` in which, in this order: the global settings' after and before
    // dialplans, each user's forced dialplan and overflow (the fixed overflow values stay;
    // a named one becomes "VoiceMail"), the inbound routes, the internal codes and the hotel
    // overflow that name `name` become "" or "VoiceMail"; the macro and dialplan calls of
    // every dialplan that target it target ""; every dialplan named `name` is removed.
    // Records and modules that do not name it are the same values as before.
    static models::AccountConfig clearReferences(const models::AccountConfig& document, const QString& name);
};

} // namespace halix
