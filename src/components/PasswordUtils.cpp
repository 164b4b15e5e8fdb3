/*
 * Fills in the options of a reset question and opens it, wrapping the caller's callback so that an
 * empty one is accepted.
 */
#include "components/PasswordUtils.h"

#include "components/dialogs/ConfirmDialog.h"
#include "i18n/Translation.h"

namespace halix::ui {

ConfirmationDialog* PasswordUtils::confirmRefresh(QWidget* parent, std::function<void()> confirm,
                                                  const std::optional<QString>& fieldName)
{
    // Only a missing name is replaced by the translated word; a name that is present but empty is
    // passed on as it is.
    ConfirmDialog::Options options = ConfirmDialog::reset(
        fieldName.value_or(getTranslation(QStringLiteral("shared.password"))), SVGIcon::lock_rotation);
    options.objectName = QStringLiteral("confirmRefreshDialog");
    options.actionObjectName = QStringLiteral("confirmRefreshButton");
    return ConfirmDialog::open(options, parent, [confirm = std::move(confirm)] {
        if (confirm)
            confirm();
        return true;
    });
}

} // namespace halix::ui
