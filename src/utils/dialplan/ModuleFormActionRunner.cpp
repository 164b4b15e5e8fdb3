/*
 * Carries a button press on a module form through to the dialplan. A control without an action has
 * its changed module computed straight from the form's module; one with an action may first wait
 * for a dialog and then works on the module the dialplan holds at that moment. In that second path
 * the form's module only gives the name and type to look up, because the dialplan can change while
 * a dialog is open. Both paths end in the same write, which hands the module over and then runs
 * the refresh callback.
 */
#include "utils/dialplan/ModuleFormActionRunner.h"

#include "models/dialplan/form/ModuleFormAction.h"
#include "models/dialplan/form/ModuleFormChange.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/dialplan/ModuleFormText.h"

namespace halix {

ModuleFormActionRunner::ModuleFormActionRunner(state::Container& container, DialplanSelectionRef& ref,
                                               std::shared_ptr<ModuleFormDialogs> dialogs,
                                               std::function<void()> afterWrite)
    : m_container(container), m_ref(ref), m_dialogs(std::move(dialogs)), m_afterWrite(std::move(afterWrite))
{}

// The first module with the form's name decides: if its type differs the result is null, and the
// search does not go on to a later module of the same name.
ModulePtr ModuleFormActionRunner::currentModule(const DialplanSelectionRef& ref, const DialplanModule& formModule)
{
    const auto dialplan = ref.selectedDialplan();
    if (!dialplan)
        return nullptr;
    for (const auto& module : dialplan->modules)
        if (module && module->name == formModule.name)
            return module->moduleType() == formModule.moduleType() ? module : nullptr;
    return nullptr;
}

void ModuleFormActionRunner::write(ModulePtr module)
{
    m_ref.updateModule(std::move(module));
    // The callback is optional, and calling an empty std::function would throw
    // std::bad_function_call.
    if (m_afterWrite)
        m_afterWrite();
}

bool ModuleFormActionRunner::apply(const ModuleFormAction& action, const DialplanModule& formModule,
                                   const ActionAnswer& answer)
{
    const ModulePtr current = currentModule(m_ref, formModule);
    if (!current)
        return false;
    ActionOutcome outcome = action.write(*current, answer);
    // Written before the result is looked at, so the lines appear for a failure as well as for a
    // success.
    for (const QString& line : outcome.console)
        Console::write(line);
    // The outcome's own failure key, with its values, wins over the action's fixed key. With both
    // empty the failure is silent and shows only as false.
    if (!outcome.module) {
        if (!outcome.failureKey.isEmpty())
            NotificationUtils::displayError(m_container, outcome.failureKey, outcome.failureValues);
        else if (!action.failureKey.isEmpty())
            NotificationUtils::displayError(m_container, action.failureKey);
        return false;
    }
    write(std::move(outcome.module));
    if (!action.successKey.isEmpty())
        NotificationUtils::displaySuccess(m_container, action.successKey);
    return true;
}

// The parameters are taken by value because the coroutine can be suspended in a dialog for a long
// time: they live in its frame, where references to the caller's objects could dangle.
QCoro::Task<> ModuleFormActionRunner::press(ModuleConfig latest, ModulePtr formModule, QString id)
{
    const ModuleControl* control = latest.findControl(id);
    if (!control || !formModule || !control->visible || !control->enabled)
        co_return;
    if (!control->action) {
        const auto dialplan = m_ref.selectedDialplan();
        if (!dialplan)
            co_return;
        // The monostate stands for a press that carries no value. A null result means there is
        // nothing to write.
        if (ModulePtr changed = ModuleFormChange::apply(latest, *formModule, *dialplan, id, std::monostate{}))
            write(std::move(changed));
        co_return;
    }
    // The control goes with `latest` when the form is rebuilt; the action stays.
    const std::shared_ptr<const ModuleFormAction> action = control->action;
    // Taken before the first suspension, since the runner may be destroyed while a dialog is open.
    // It has to be tested before members are used again.
    const auto alive = m_alive.watch();
    switch (action->dialog) {
    case ModuleFormAction::Dialog::None:
        apply(*action, *formModule, {});
        break;
    case ModuleFormAction::Dialog::Confirm: {
        // The result steers the dialog: true closes it, false keeps it open for another try. So a
        // destroyed runner gives true, and a failed apply gives false. The guard is tested first
        // because the lines after it use members.
        std::function<bool()> confirm = [this, alive, action, formModule]() {
            if (!alive)
                return true;
            // The module is gone: nothing is left to confirm.
            if (!currentModule(m_ref, *formModule))
                return true;
            return apply(*action, *formModule, {});
        };
        co_await m_dialogs->confirm(action->confirmation, std::move(confirm));
        break;
    }
    case ModuleFormAction::Dialog::Time: {
        const std::optional<QTime> time = co_await m_dialogs->pickTime(action->time);
        if (!alive || !time)
            co_return;
        ActionAnswer answer;
        answer.time = *time;
        apply(*action, *formModule, answer);
        break;
    }
    case ModuleFormAction::Dialog::File: {
        const std::optional<QString> path =
            co_await m_dialogs->openFile(ModuleFormText::resolve(action->fileTitle), action->extensions);
        if (!alive || !path)
            co_return;
        ActionAnswer answer;
        // The await sits inside the try as well, so an error raised while the file is being read
        // is caught just like one thrown by the call itself.
        try {
            // A form imports a menu's entries: a small text file.
            auto reading = ChosenFileUtils::read(*path, ChosenFilePurpose::menuCsv);
            answer.bytes = (co_await std::move(reading)).bytes;
        } catch (const ChosenFileError& refused) {
            Console::write(QStringLiteral("Erreur lors de la lecture du fichier ") + QString::fromUtf8(refused.what()));
            NotificationUtils::displayError(m_container, refused.key(), refused.values());
            co_return;
        }
        answer.path = *path;
        if (currentModule(m_ref, *formModule))
            apply(*action, *formModule, answer);
        break;
    }
    }
}

} // namespace halix
