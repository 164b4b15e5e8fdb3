#include "components/WidgetDevicesDialogs.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "utils/Tasks.h"

#include <QCoroSignal>

namespace halix::ui {

namespace {

QCoro::Task<> runConfirm(QPointer<ConfirmationDialog> dialog, QPointer<LabeledActionButton> button,
                         std::function<QCoro::Task<bool>()> confirm)
{
    if (button)
        button->setEnabled(false);
    bool done = false;
    try {
        done = co_await confirm();
    } catch (...) {
        done = false;
    }
    if (done && dialog)
        dialog->accept();
    else if (button)
        button->setEnabled(true);
}

} // namespace

QCoro::Task<> WidgetDevicesDialogs::confirmAction(ActionPrompt prompt, std::function<QCoro::Task<bool>()> confirm)
{
    const QColor tint = prompt.color ? color(prompt.color) : color(colors::primary);
    const Icon icon = iconFromName(prompt.icon).value_or(Icon::check);
    auto* action = new LabeledActionButton(prompt.titleKey, true, icon, tint, {});
    action->setObjectName(QStringLiteral("confirmActionButton"));
    auto* dialog = ConfirmationDialog::Text({action}, new IconLabel(icon, color(colors::lightGrey), {24, 24}),
                                            translate(prompt.messageKey), translate(prompt.titleKey), tint,
                                            m_parent ? m_parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("confirmActionDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ConfirmationDialog> guard(dialog);
    QPointer<LabeledActionButton> buttonGuard(action);
    QObject::connect(action, &LabeledActionButton::tapped, action, [guard, buttonGuard, confirm] {
        if (buttonGuard && !buttonGuard->isEnabled())
            return;
        startDetached(runConfirm(guard, buttonGuard, confirm), guard.data());
    });
    dialog->open();
    co_await qCoro(dialog, &QDialog::finished);
}

} // namespace halix::ui
