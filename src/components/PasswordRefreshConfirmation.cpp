/*
 * Builds the reset question with a single button, opens it and returns the dialog while it is
 * still open. The answer arrives later through the button's callback, and an empty callback just
 * closes the dialog.
 */
#include "components/PasswordRefreshConfirmation.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "i18n/Translation.h"

#include <QPointer>

namespace halix::ui {

QWidget* PasswordRefreshConfirmation::open(QWidget* parent, std::function<void()> confirmed, const QString& fieldName)
{
    auto* validate =
        new LabeledActionButton(QStringLiteral("shared.validate"), true, SVGIcon::check, color(colors::primary), {});
    validate->setObjectName(QStringLiteral("validateButton"));
    const QString message =
        getTranslation(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") + fieldName + QLatin1Char('"');
    auto* dialog = ConfirmationDialog::Text(
        {validate}, new IconLabel(SVGIcon::lock_rotation, color(colors::lightGrey), {24, 24}), message,
        getTranslation(QStringLiteral("shared.reset")), color(colors::primary), parent ? parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("passwordRefreshDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, and the callback may already have closed it, so the
    // guard is checked after the callback has run.
    QPointer<ConfirmationDialog> guard(dialog);
    validate->setOnPressed([guard, confirmed] {
        if (confirmed)
            confirmed();
        if (guard)
            guard->close();
    });
    dialog->open();
    return dialog;
}

} // namespace halix::ui
