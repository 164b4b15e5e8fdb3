#pragma once

#include "utils/dialplan/ModuleFormDialogs.h"

#include <QStringList>

namespace halix {

// Dialogs answered from a queue, for the form tool and tests: a confirmation takes "yes"
// (press the action; taken again while the action leaves it open) or anything else (close);
// the time picker takes "H:MM" or "none"; the file dialog takes a path or "none". An empty
// queue closes every dialog unanswered.
class ScriptedModuleFormDialogs : public ModuleFormDialogs
{
public:
    explicit ScriptedModuleFormDialogs(QStringList answers = {}) : m_answers(std::move(answers)) {}

    QCoro::Task<> confirm(ConfirmationPrompt prompt, std::function<bool()> confirm) override;
    QCoro::Task<std::optional<QTime>> pickTime(QTime time) override;
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;

    // Runs once, while the next dialog is open, before its answer is taken (a test changes
    // the module).
    std::function<void()> whileOpen;

    // What was asked, in order: "confirm", "time 8:00", "file TITLE csv".
    QStringList asked;
    // The prompts of the confirmations.
    QList<ConfirmationPrompt> prompts;
    QStringList answers() const { return m_answers; }

private:
    QString next();

    QStringList m_answers;
};

} // namespace halix
