/*
 * Turns a prompt into a confirmation dialog and waits for it to finish; `confirm` is handed on to
 * ConfirmDialog and not called here.
 */
#include "components/WidgetDevicesDialogs.h"

#include "components/dialogs/ConfirmDialog.h"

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
    // m_parent turns null once its widget is destroyed; the dialog then gets no window.
    QWidget* window = m_parent ? m_parent->window() : nullptr;
    auto asking = ConfirmDialog::askAsync(options, window, std::move(confirm));
    co_await std::move(asking);
}

} // namespace halix::ui
