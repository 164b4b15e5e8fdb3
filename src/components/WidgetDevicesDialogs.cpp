#include "components/WidgetDevicesDialogs.h"

#include "components/dialogs/ConfirmDialog.h"

#include <QCoroSignal>
#include <QPointer>

namespace halix::ui {

QCoro::Task<> WidgetDevicesDialogs::confirmAction(ActionPrompt prompt, std::function<QCoro::Task<bool>()> confirm)
{
    ConfirmDialog::Options options;
    options.title = translate(prompt.titleKey);
    options.message = translate(prompt.messageKey);
    options.actionKey = prompt.titleKey;
    options.icon = iconFromName(prompt.icon).value_or(Icon::check);
    options.color = prompt.color ? color(prompt.color) : color(colors::primary);
    options.objectName = QStringLiteral("confirmActionDialog");
    options.actionObjectName = QStringLiteral("confirmActionButton");
    QPointer<ConfirmationDialog> dialog =
        ConfirmDialog::openAsync(options, m_parent ? m_parent->window() : nullptr, std::move(confirm));
    co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace halix::ui
