/*
 * Plays the user's part in form dialogs by taking prepared strings from a queue. Each dialog first
 * records what was asked, then draws its answer through next(). No dialog waits for anything, so
 * the order of the queue must match the order in which the form asks.
 */
#include "utils/dialplan/ScriptedModuleFormDialogs.h"

#include <QRegularExpression>

#include <utility>

namespace halix {

QString ScriptedModuleFormDialogs::next()
{
    // The hook is cleared before it runs, so it may set a new one for the following answer.
    if (auto hook = std::exchange(whileOpen, nullptr))
        hook();
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

QCoro::Task<> ScriptedModuleFormDialogs::confirm(ConfirmationPrompt prompt, std::function<bool()> confirm)
{
    asked.append(QStringLiteral("confirm"));
    prompts.append(prompt);
    while (next() == QLatin1String("yes")) {
        if (confirm())
            break;
    }
    co_return;
}

QCoro::Task<std::optional<QTime>> ScriptedModuleFormDialogs::pickTime(QTime time)
{
    asked.append(QStringLiteral("time %1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0')));
    static const QRegularExpression hm(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const auto match = hm.match(next());
    if (!match.hasMatch())
        co_return std::nullopt;
    // The pattern lets 25:00 through; QTime makes it invalid, which counts as no choice.
    const QTime chosen(match.captured(1).toInt(), match.captured(2).toInt());
    if (!chosen.isValid())
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<QString>> ScriptedModuleFormDialogs::openFile(QString title, QStringList extensions)
{
    asked.append(QStringLiteral("file ") + title + u' ' + extensions.join(u','));
    const QString answer = next();
    if (answer.isEmpty() || answer == QLatin1String("none"))
        co_return std::nullopt;
    co_return answer;
}

} // namespace halix
