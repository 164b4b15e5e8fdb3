#pragma once

#include "constants/SVGIcon.h"
#include "i18n/Message.h"
#include "state/Container.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

namespace halix {

// One short feedback message: its colour, icon, translation key and the records its text names
// (for "$1", "$2"...). Its text is made in the language of the moment: one shown or waiting
// while the language changes speaks the new one.
struct Notification
{
    QColor color;
    SVGIcon icon = SVGIcon::info;
    QString key;
    QStringList values;

    Message message() const { return Message::translated(key, values); }
    // The whole text, records included.
    QString text() const { return message().text(); }
};

// Shows notifications. The interface installs one that draws toasts; tests install a
// recorder.
class NotificationPresenter
{
public:
    virtual ~NotificationPresenter() = default;
    virtual void present(const Notification& notification) = 0;
};

using NotificationPresenterHolder = state::Holder<std::shared_ptr<NotificationPresenter>>;
// A holder of a presenter that drops every notification.
std::unique_ptr<NotificationPresenterHolder> makeDroppingPresenterHolder(state::Container& container);

// The presenter of a container: one that drops notifications unless overridden.
inline const state::Provider<NotificationPresenterHolder> notificationPresenterProvider{
    "notificationPresenter", makeDroppingPresenterHolder, true};

// Success, error and warning notifications by translation key, shown by the container's
// presenter.
class NotificationUtils
{
public:
    static void displaySuccess(state::Container& container,
                               const QString& label = QStringLiteral("notifications.success"));
    static void displayError(state::Container& container, const QString& label = QStringLiteral("notifications.error"));
    // An error whose text takes `values` for "$1", "$2"...
    static void displayError(state::Container& container, const QString& label, const QStringList& values);
    static void displayWarning(state::Container& container);
    static void displayCreateSuccess(state::Container& container);
    static void displayCreateError(state::Container& container);
    static void displayUpdateSuccess(state::Container& container);
    static void displayUpdateError(state::Container& container);
    static void displayDeleteSuccess(state::Container& container);
    static void displayDeleteError(state::Container& container);

    // Translates `key` with `values` for "$1", "$2"... (the records it names) and hands the
    // notification to the container's presenter.
    static void display(state::Container& container, const QColor& color, SVGIcon icon, const QString& key,
                        const QStringList& values = {});
};

} // namespace halix
