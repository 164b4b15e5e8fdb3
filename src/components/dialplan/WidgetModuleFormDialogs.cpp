#include "components/dialplan/WidgetModuleFormDialogs.h"

#include "components/OrvoTimePicker.h"
#include "components/dialogs/ConfirmDialog.h"
#include "utils/dialplan/ModuleFormText.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace halix::ui {

QCoro::Task<> WidgetModuleFormDialogs::confirm(ConfirmationPrompt prompt, std::function<bool()> confirm)
{
    ConfirmDialog::Options options;
    options.title = ModuleFormText::resolve(prompt.title);
    options.message = ModuleFormText::resolve(prompt.message);
    options.actionKey = prompt.actionKey;
    options.icon = prompt.icon;
    options.actionIcon = prompt.actionIcon;
    options.color = prompt.danger ? color(colors::error) : color(colors::primary);
    // The dialog closes when the action took effect and stays open when it failed.
    QPointer<ConfirmationDialog> dialog = ConfirmDialog::open(options, m_parent, std::move(confirm));
    co_await qCoro(dialog.data(), &QDialog::finished);
}

QCoro::Task<std::optional<QTime>> WidgetModuleFormDialogs::pickTime(QTime time)
{
    QPointer<OrvoTimePicker> picker = new OrvoTimePicker(time, m_parent);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
    co_await qCoro(picker.data(), &QDialog::finished);
    if (!picker)
        co_return std::nullopt;
    co_return picker->answer();
}

QCoro::Task<std::optional<QString>> WidgetModuleFormDialogs::openFile(QString title, QStringList extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(patterns.join(u' '));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

} // namespace halix::ui
