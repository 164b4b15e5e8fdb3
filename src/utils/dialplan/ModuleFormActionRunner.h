#pragma once

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"
#include "utils/dialplan/ModuleFormDialogs.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace halix {

// Presses the buttons of a module form. A button that asks first opens its dialog, then
// applies the answer to the module of the form's name as it is when the answer comes (a
// module gone or of another type: nothing changes), writes it through the notifier and
// shows the button's notifications. Any other button writes at once.
class ModuleFormActionRunner
{
public:
    // `afterWrite` runs after each module handed to `ref` (the editor's refresh); the
    // notifications go to `container`'s presenter.
    ModuleFormActionRunner(state::Container& container, DialplanSelectionRef& ref,
                           std::shared_ptr<ModuleFormDialogs> dialogs, std::function<void()> afterWrite = {});

    // Presses control `id` of `latest`, the form as last built for `formModule`. Ends when
    // its dialog closed. A hidden, disabled or missing control does nothing.
    QCoro::Task<> press(ModuleConfig latest, ModulePtr formModule, QString id);

    // The module of `formModule`'s name and type in the selected dialplan now, or null.
    static ModulePtr currentModule(const DialplanSelectionRef& ref, const DialplanModule& formModule);

private:
    // Applies `action` to the module now; false when it gave no module.
    bool apply(const ModuleFormAction& action, const DialplanModule& formModule, const ActionAnswer& answer);
    void write(ModulePtr module);

    state::Container& m_container;
    DialplanSelectionRef& m_ref;
    std::shared_ptr<ModuleFormDialogs> m_dialogs;
    std::function<void()> m_afterWrite;
    state::LifetimeGuard m_alive;
};

} // namespace halix
