#pragma once

#include "models/dialplan/Dialplan.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// Applies a change reported by a form control.
class ModuleFormChange
{
public:
    // Takes the control `id` from `latest` (the form as last built for `formModule`) and the
    // module of the same name from `now` (the dialplan as it is at this moment), and returns
    // the changed module, for the caller to hand to `updateModule`. Nothing when the module
    // is gone or of another type, when the control is missing, hidden or disabled, or when
    // the value does not fit it (a key outside a choice, a text over the length limit or
    // refused by the control's checks).
    static ModulePtr apply(const ModuleConfig& latest, const DialplanModule& formModule, const Dialplan& now,
                           const QString& id, const ControlValue& value);
};

} // namespace halix
