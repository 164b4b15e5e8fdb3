#pragma once

#include "models/CallLog.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <optional>

namespace halix {

// The call shown in the call log's detail panel. Calls are told apart by
// `CallLog::compareTo` (date, caller, destination).
class CallLogSelectionController : public state::Holder<std::optional<models::CallLog>>
{
public:
    bool hasSelection() const { return get().has_value(); }
    bool isSelected(const models::CallLog& log) const { return hasSelection() && get()->compareTo(log) == 0; }

    // Selecting the selected call again closes the panel.
    void selectCallLog(models::CallLog log)
    {
        if (isSelected(log))
            set(std::nullopt);
        else
            set(std::move(log));
    }
    void resetSelection() { set(std::nullopt); }
};

inline const state::Provider<CallLogSelectionController> callLogSelectionControllerProvider{
    .name = "callLogSelectionController"};

} // namespace halix
