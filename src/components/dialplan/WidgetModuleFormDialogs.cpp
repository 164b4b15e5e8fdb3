/*
 * Carries out the module forms' requests as coroutines that open a window over m_parent and
 * suspend until it is answered, so the forms deal with awaited results and not with widgets. The
 * parent is held by a QPointer, which reads as null once that widget has been destroyed.
 */
#include "components/dialplan/WidgetModuleFormDialogs.h"

#include "components/AskDialog.h"
#include "components/OrvoTimePicker.h"
#include "components/WidgetFileDialogs.h"
#include "components/dialogs/ConfirmDialog.h"
#include "utils/dialplan/ModuleFormText.h"

namespace halix::ui {

QCoro::Task<> WidgetModuleFormDialogs::confirm(ConfirmationPrompt prompt, std::function<bool()> confirm)
{
    ConfirmDialog::Options options;
    options.title = ModuleFormText::resolve(prompt.title);
    options.message = ModuleFormText::message(prompt.message);
    options.actionKey = prompt.actionKey;
    options.icon = prompt.icon;
    options.actionIcon = prompt.actionIcon;
    options.color = prompt.danger ? color(colors::error) : color(colors::primary);
    // The dialog closes when the action took effect and stays open when it failed.
    auto asking = ConfirmDialog::ask(options, m_parent, std::move(confirm));
    co_await std::move(asking);
}

QCoro::Task<std::optional<QTime>> WidgetModuleFormDialogs::pickTime(QTime time)
{
    // Tells the general AskDialog helper how to take the result out of this particular picker.
    const auto read = [](OrvoTimePicker& picker) { return picker.answer(); };
    auto* picker = new OrvoTimePicker(time, m_parent);
    auto asking = AskDialog::answer(picker, read);
    const std::optional<QTime> chosen = co_await std::move(asking);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> WidgetModuleFormDialogs::openFile(QString title, QStringList extensions)
{
    // The file dialog takes one filter string, so the list of extensions is folded into it first.
    const QString filter = WidgetFileDialogs::nameFilter(extensions);
    auto asking = WidgetFileDialogs::askFile(m_parent, title, filter);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

} // namespace halix::ui
