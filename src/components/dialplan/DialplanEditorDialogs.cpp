#include "components/dialplan/DialplanEditorDialogs.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "controllers/site/DialplanEditorUtils.h"
#include "i18n/Translation.h"

#include <QPointer>

namespace halix::ui {

namespace {

ConfirmationDialog* confirmation(const Icon& icon, const QString& message, std::function<bool()> action,
                                 QWidget* parent)
{
    const QColor red = color(colors::error);
    auto* button = new LabeledActionButton(QStringLiteral("shared.delete"), true, icon, red);
    auto* dialog = ConfirmationDialog::Text({button}, new IconLabel(icon, color(colors::lightGrey), QSize(24, 24)),
                                            message, getTranslation(QStringLiteral("shared.deletion")), red, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(button, &LabeledActionButton::tapped, dialog, [dialog, action] {
        if (action())
            dialog->close();
    });
    return dialog;
}

} // namespace

QString DialplanEditorDialogs::moduleDeleteMessage(const DialplanModule& module)
{
    const QString name = module.label && !module.label->isEmpty()
                             ? *module.label
                             : getTranslation(QStringLiteral("dialplans.modules.") + module.defaultLabel());
    return getTranslation(QStringLiteral("shared.confirm_delete_of")) + QLatin1Char(' ') + name;
}

ConfirmationDialog* DialplanEditorDialogs::moduleDeleteConfirmation(state::Container& container,
                                                                    const ModulePtr& module, QWidget* parent)
{
    const QString name = module->name;
    return confirmation(
        SVGIcon::trash, moduleDeleteMessage(*module),
        [&container, name] { return DialplanEditorUtils::deleteModule(container, name); }, parent);
}

ConfirmationDialog* DialplanEditorDialogs::removeLinkConfirmation(state::Container& container, const QString& source,
                                                                  const QString& target, QWidget* parent)
{
    return confirmation(
        SVGIcon::broken_link, getTranslation(QStringLiteral("dialplans.editor.confirm_delete_link")),
        [&container, source, target] { return DialplanEditorUtils::deleteLink(container, source, target); }, parent);
}

} // namespace halix::ui
