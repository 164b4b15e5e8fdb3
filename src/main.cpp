/*
 * Sets up the application, creates the state container and the main window on top of it, then runs
 * the event loop until the application quits.
 */
#include "app/MyApp.h"
#include "components/AppTheme.h"
#include "components/Toasts.h"
#include "controllers/LoginPageController.h"
#include "state/Container.h"
#include "utils/FreedMemory.h"

#include <QApplication>

int main(int argc, char** argv)
{
    halix::FreedMemory::setUp();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halix"));
    QApplication::setApplicationVersion(QStringLiteral(HALIX_VERSION));
    halix::ui::applyTheme(app);

    // Declared before the window, which is built on it, so it is destroyed after the window.
    halix::state::Container container;
    // "--domain D": the sign-in form starts with that company domain.
    const QStringList arguments = QApplication::arguments();
    const qsizetype domainAt = arguments.indexOf(QStringLiteral("--domain"));
    // A "--domain" that comes last has no value and is ignored.
    if (domainAt >= 0 && domainAt + 1 < arguments.size()) {
        halix::LoginData form;
        form.domain = arguments.at(domainAt + 1);
        container.get(halix::loginPageControllerProvider).set(form);
    }
    halix::ui::MyApp window(container);
    // Notifications are shown as toasts at the bottom of the window.
    container.override(halix::notificationPresenterProvider, [&window](halix::state::Container&) {
        // The lambda holds the window by reference, so the presenter can only be registered once
        // the window exists.
        return std::make_unique<halix::NotificationPresenterHolder>(
            std::make_shared<halix::ui::ToastPresenter>(&window));
    });
    window.show();
    return QApplication::exec();
}
