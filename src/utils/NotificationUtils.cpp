#include "utils/NotificationUtils.h"

#include "constants/Theme.h"
#include "i18n/Translation.h"

namespace halix {

namespace {
std::shared_ptr<NotificationPresenter>& presenter()
{
    static std::shared_ptr<NotificationPresenter> current;
    return current;
}

const QColor kSuccess = QColor::fromRgba(kColorSuccess);
const QColor kError = QColor::fromRgba(kColorError);
} // namespace

void NotificationUtils::display(const QColor& color, SVGIcon icon, const QString& key)
{
    const Notification notification{color, icon, key, getTranslation(key)};
    if (auto current = presenter())
        current->present(notification);
}

void NotificationUtils::displaySuccess(const QString& label)
{
    display(kSuccess, SVGIcon::check_computer, label);
}

void NotificationUtils::displayError(const QString& label)
{
    display(kError, SVGIcon::cross_computer, label);
}

void NotificationUtils::displayWarning()
{
    display(kWarningColor, SVGIcon::warning, QStringLiteral("dialplans.editor.invalid_placement"));
}

void NotificationUtils::displayCreateSuccess()
{
    display(kSuccess, SVGIcon::check_computer, QStringLiteral("notifications.success.create"));
}

void NotificationUtils::displayCreateError()
{
    display(kError, SVGIcon::cross_computer, QStringLiteral("notifications.error.create"));
}

void NotificationUtils::displayUpdateSuccess()
{
    display(kSuccess, SVGIcon::check_computer, QStringLiteral("notifications.success.update"));
}

void NotificationUtils::displayUpdateError()
{
    display(kError, SVGIcon::cross_computer, QStringLiteral("notifications.error.update"));
}

void NotificationUtils::displayDeleteSuccess()
{
    display(kSuccess, SVGIcon::check_computer, QStringLiteral("notifications.success.delete"));
}

void NotificationUtils::displayDeleteError()
{
    display(kError, SVGIcon::cross_computer, QStringLiteral("notifications.error.delete"));
}

std::shared_ptr<NotificationPresenter> NotificationUtils::setPresenter(std::shared_ptr<NotificationPresenter> next)
{
    return std::exchange(presenter(), std::move(next));
}

} // namespace halix
