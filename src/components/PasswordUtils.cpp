#include "components/PasswordUtils.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "i18n/Translation.h"

#include <QPointer>

namespace halix::ui {

ConfirmationDialog* PasswordUtils::confirmRefresh(QWidget* parent, std::function<void()> confirm,
                                                  const std::optional<QString>& fieldName)
{
    const QString name = fieldName.value_or(getTranslation(QStringLiteral("shared.password")));
    const QColor blue = color(colors::primary);
    auto* validate = new LabeledActionButton(QStringLiteral("shared.validate"), true, SVGIcon::check, blue);
    validate->setObjectName(QStringLiteral("confirmRefreshButton"));
    auto* dialog = ConfirmationDialog::Text(
        {validate}, new IconLabel(SVGIcon::lock_rotation, color(colors::lightGrey), QSize(24, 24)),
        getTranslation(QStringLiteral("shared.confirm_reset")) + QStringLiteral(" \"") + name + QLatin1Char('"'),
        getTranslation(QStringLiteral("shared.reset")), blue, parent);
    dialog->setObjectName(QStringLiteral("confirmRefreshDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ConfirmationDialog> guard(dialog);
    QObject::connect(validate, &LabeledActionButton::tapped, dialog, [guard, confirm = std::move(confirm)] {
        if (confirm)
            confirm();
        if (guard)
            guard->close();
    });
    dialog->open();
    return dialog;
}

} // namespace halix::ui
