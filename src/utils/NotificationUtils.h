#pragma once

#include "constants/SVGIcon.h"

#include <QColor>
#include <QString>

#include <memory>

namespace halix {

// One short feedback message: its colour, icon, translation key and translated text.
struct Notification
{
    QColor color;
    SVGIcon icon = SVGIcon::info;
    QString key;
    QString text;
};

// Shows notifications. The interface installs one that draws toasts; tests install a
// recorder. Without one, notifications are dropped.
class NotificationPresenter
{
public:
    virtual ~NotificationPresenter() = default;
    virtual void present(const Notification& notification) = 0;
};

// Success, error and warning notifications by translation key.
class NotificationUtils
{
public:
    static void displaySuccess(const QString& label = QStringLiteral("notifications.success"));
    static void displayError(const QString& label = QStringLiteral("notifications.error"));
    static void displayWarning();
    static void displayCreateSuccess();
    static void displayCreateError();
    static void displayUpdateSuccess();
    static void displayUpdateError();
    static void displayDeleteSuccess();
    static void displayDeleteError();

    // Translates `key` and hands the notification to the presenter.
    static void display(const QColor& color, SVGIcon icon, const QString& key);

    // Replaces the presenter; returns the previous one.
    static std::shared_ptr<NotificationPresenter> setPresenter(std::shared_ptr<NotificationPresenter> presenter);
};

} // namespace halix
