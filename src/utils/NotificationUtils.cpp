/*
 * Builds notifications and hands them to the presenter found in the container. The named helpers
 * only choose a colour, an icon and a translation key, and all end in `display`, which looks the
 * presenter up anew each time, so a replaced one takes effect from the next notification.
 */
#include "utils/NotificationUtils.h"

#include "constants/Theme.h"

namespace halix {

namespace {
class DroppingPresenter : public NotificationPresenter
{
public:
    void present(const Notification&) override {}
};

// fromRgba keeps the alpha of the theme value, which QColor's constructor from a QRgb would
// ignore.
const QColor kSuccess = QColor::fromRgba(kColorSuccess);
const QColor kError = QColor::fromRgba(kColorError);
} // namespace

// Starts the holder with a presenter that discards everything, so a notification displayed before
// a real one is installed is lost, not queued. The container is not used.
std::unique_ptr<NotificationPresenterHolder> makeDroppingPresenterHolder(state::Container&)
{
    return std::make_unique<NotificationPresenterHolder>(std::make_shared<DroppingPresenter>());
}

void NotificationUtils::display(state::Container& container, const QColor& color, SVGIcon icon, const QString& key,
                                const QStringList& values)
{
    const Notification notification{color, icon, key, values};
    // Keeps the presenter while it runs, should it replace itself.
    const std::shared_ptr<NotificationPresenter> presenter = container.get(notificationPresenterProvider).get();
    // A holder may contain a null presenter; the notification is then dropped silently.
    if (presenter)
        presenter->present(notification);
}

void NotificationUtils::displaySuccess(state::Container& container, const QString& label)
{
    display(container, kSuccess, SVGIcon::check_computer, label);
}

void NotificationUtils::displayError(state::Container& container, const QString& label)
{
    display(container, kError, SVGIcon::cross_computer, label);
}

void NotificationUtils::displayError(state::Container& container, const QString& label, const QStringList& values)
{
    // `values` travel beside the key untouched; filling them into the text is left to the
    // presenter.
    display(container, kError, SVGIcon::cross_computer, label, values);
}

void NotificationUtils::displayWarning(state::Container& container)
{
    // The one warning has a fixed key about dialplan placement, so it does not suit other
    // warnings.
    display(container, kWarningColor, SVGIcon::warning, QStringLiteral("dialplans.editor.invalid_placement"));
}

void NotificationUtils::displayCreateSuccess(state::Container& container)
{
    displaySuccess(container, QStringLiteral("notifications.success.create"));
}

void NotificationUtils::displayCreateError(state::Container& container)
{
    displayError(container, QStringLiteral("notifications.error.create"));
}

void NotificationUtils::displayUpdateSuccess(state::Container& container)
{
    displaySuccess(container, QStringLiteral("notifications.success.update"));
}

void NotificationUtils::displayUpdateError(state::Container& container)
{
    displayError(container, QStringLiteral("notifications.error.update"));
}

void NotificationUtils::displayDeleteSuccess(state::Container& container)
{
    displaySuccess(container, QStringLiteral("notifications.success.delete"));
}

void NotificationUtils::displayDeleteError(state::Container& container)
{
    displayError(container, QStringLiteral("notifications.error.delete"));
}

} // namespace halix
