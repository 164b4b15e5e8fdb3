/*
 * Asks for confirmation before a reset, naming the field in the question. The call returns as soon
 * as the dialog is open; the button then runs the callback first and closes the dialog after it.
 */
#include "components/PasswordRefreshDialog.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"

#include <QPointer>

namespace halix::ui {

ConfirmationDialog* PasswordRefreshDialog::confirmRefresh(QWidget* parent, std::function<void()> onConfirm,
                                                          const QString& fieldName)
{
    // An empty name falls back to the translated word, so the quotation marks in the message are
    // not left empty for lack of a name.
    const QString field = fieldName.isEmpty() ? translate(QStringLiteral("shared.password")) : fieldName;
    auto* button =
        new LabeledActionButton(QStringLiteral("shared.validate"), true, Icon::check, color(colors::primary), {});
    button->setObjectName(QStringLiteral("confirmRefreshButton"));
    auto* dialog = ConfirmationDialog::Text(
        {button}, new IconLabel(Icon::lock_rotation, color(colors::lightGrey), {24, 24}),
        translate(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") + field + QLatin1Char('"'),
        translate(QStringLiteral("shared.reset")), color(colors::primary), parent ? parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("confirmRefreshDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null if the dialog is deleted while onConfirm runs, which keeps close() off a
    // dangling pointer.
    QPointer<ConfirmationDialog> guard(dialog);
    button->setOnPressed([guard, onConfirm] {
        if (onConfirm)
            onConfirm();
        if (guard)
            guard->close();
    });
    dialog->open();
    return dialog;
}

} // namespace halix::ui
