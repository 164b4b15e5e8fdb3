#include "components/dialplan/WidgetModuleFormDialogs.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/OrvoTimePicker.h"
#include "utils/dialplan/ModuleFormText.h"

#include <QCoroSignal>
#include <QFileDialog>

namespace halix::ui {

QCoro::Task<> WidgetModuleFormDialogs::confirm(ConfirmationPrompt prompt, std::function<bool()> confirm)
{
    const QColor tone = prompt.danger ? color(colors::error) : color(colors::primary);
    auto* action = new LabeledActionButton(prompt.actionKey, true, prompt.actionIcon, tone);
    auto* icon = new IconLabel(prompt.icon, color(colors::lightGrey), QSize(24, 24));
    QPointer<ConfirmationDialog> dialog = ConfirmationDialog::Text(
        {action}, icon, ModuleFormText::resolve(prompt.message), ModuleFormText::resolve(prompt.title), tone, m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog closes when the action took effect and stays open when it failed.
    QObject::connect(action, &LabeledActionButton::tapped, dialog.data(), [dialog, confirm] {
        if (dialog && confirm())
            dialog->accept();
    });
    dialog->open();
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
