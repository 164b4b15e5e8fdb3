#pragma once

// What module operations see of the dialplan being edited: the selected dialplan, and the
// sink that puts a changed module in place of the module of the same name. The dialplan
// selection holder implements it; tests fake it.

#include "models/dialplan/Dialplan.h"

#include <optional>

namespace halix {

class DialplanSelectionRef
{
public:
    virtual ~DialplanSelectionRef() = default;

    // The selected dialplan, or none.
    virtual std::optional<Dialplan> selectedDialplan() const = 0;

    // Replaces, in the selected dialplan, the first module whose name equals the module's
    // name, then publishes the dialplan. Does nothing when no dialplan is selected.
    virtual void updateModule(ModulePtr module) = 0;
};

} // namespace halix
