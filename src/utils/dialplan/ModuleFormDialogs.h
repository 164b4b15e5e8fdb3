#pragma once

#include "models/dialplan/form/ModuleFormAction.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QCoroTask>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

namespace halix {

// The dialogs of the module forms' buttons. The interface installs windows in
// `moduleFormDialogsProvider`; tests and the form tool answer from a script.
class ModuleFormDialogs
{
public:
    virtual ~ModuleFormDialogs() = default;

    // Shows the confirmation and ends when it closed. Each press of its action runs
    // `confirm`; the dialog closes when that gives true and stays open when it gives false.
    // Closing it by other means runs nothing.
    virtual QCoro::Task<> confirm(ConfirmationPrompt prompt, std::function<bool()> confirm) = 0;

    // The time chosen in the time picker opened on `time`; none when dismissed.
    virtual QCoro::Task<std::optional<QTime>> pickTime(QTime time) = 0;

    // One file chosen in the file-open dialog titled `title` offering `extensions` ("csv",
    // no dot); none when cancelled.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
};

// Closes every dialog unanswered: the default until the interface installs its dialogs.
class NoModuleFormDialogs : public ModuleFormDialogs
{
public:
    QCoro::Task<> confirm(ConfirmationPrompt, std::function<bool()>) override { co_return; }
    QCoro::Task<std::optional<QTime>> pickTime(QTime) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
};

using ModuleFormDialogsHolder = state::Holder<std::shared_ptr<ModuleFormDialogs>>;

inline const state::Provider<ModuleFormDialogsHolder> moduleFormDialogsProvider{
    .name = "moduleFormDialogs",
    .create =
        [](state::Container&) {
            return std::make_unique<ModuleFormDialogsHolder>(std::make_shared<NoModuleFormDialogs>());
        },
    .keepAlive = true};

} // namespace halix
