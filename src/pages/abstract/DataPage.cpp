#include "pages/abstract/DataPage.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "i18n/Translation.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"

#include <QPointer>

namespace halix::ui {

namespace {

QCoro::Task<> runDeletion(QPointer<ConfirmationDialog> dialog, QPointer<LabeledActionButton> button,
                          std::function<QCoro::Task<>(QWidget*)> remove, QPointer<state::Container> root)
{
    if (button)
        button->setEnabled(false);
    QString failure;
    bool failed = false;
    try {
        co_await remove(dialog.data());
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    if (failed) {
        Console::write(failure);
        if (root)
            NotificationUtils::displayDeleteError(*root);
        if (button)
            button->setEnabled(true);
        co_return;
    }
    if (root)
        NotificationUtils::displayDeleteSuccess(*root);
    if (dialog)
        dialog->close();
}

} // namespace

ConfirmationDialog* openDeleteDialog(const PageContext& context, const QString& itemText,
                                     std::function<QCoro::Task<>(QWidget*)> remove)
{
    const QColor red = color(colors::error);
    auto* button = new LabeledActionButton(QStringLiteral("shared.delete"), true, SVGIcon::trash, red);
    auto* dialog = ConfirmationDialog::Text({button}, new IconLabel(SVGIcon::trash, color(colors::lightGrey), {24, 24}),
                                            getTranslation(QStringLiteral("shared.confirm_delete_of")) +
                                                QLatin1Char(' ') + itemText,
                                            getTranslation(QStringLiteral("shared.deletion")), red, context.window);
    dialog->setObjectName(QStringLiteral("deleteDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ConfirmationDialog> guard(dialog);
    QPointer<LabeledActionButton> buttonGuard(button);
    const QPointer<state::Container> root = context.ref;
    QObject::connect(button, &LabeledActionButton::tapped, dialog, [guard, buttonGuard, remove, root] {
        if (buttonGuard && !buttonGuard->isEnabled())
            return;
        startDetached(runDeletion(guard, buttonGuard, remove, root), guard.data());
    });
    dialog->open();
    return dialog;
}

} // namespace halix::ui
