/*
 * Builds the confirmation dialogs for deleting a module or a link. Both go through one helper that
 * takes the standard deletion options, swaps the icon and hands over the action to run, which
 * deletes by name through DialplanEditorUtils.
 */
#include "components/dialplan/DialplanEditorDialogs.h"

#include "components/dialogs/ConfirmDialog.h"
#include "controllers/site/DialplanEditorUtils.h"
#include "i18n/Translation.h"

namespace halix::ui {

namespace {

ConfirmationDialog* confirmation(const Icon& icon, const Message& message, std::function<bool()> action,
                                 QWidget* parent)
{
    ConfirmDialog::Options options = ConfirmDialog::deletion(message);
    options.icon = icon;
    return ConfirmDialog::open(options, parent, std::move(action));
}

} // namespace

// A module labelled "Sales" is named by that label. With a missing or empty label the text is put
// together from two translations, the second under "dialplans.modules." plus the default label.
Message DialplanEditorDialogs::moduleDeleteMessage(const DialplanModule& module)
{
    if (module.label && !module.label->isEmpty())
        return ConfirmDialog::deletionMessage(*module.label);
    return getTranslation(QStringLiteral("shared.confirm_delete_of")) + QLatin1Char(' ') +
           getTranslation(QStringLiteral("dialplans.modules.") + module.defaultLabel());
}

ConfirmationDialog* DialplanEditorDialogs::moduleDeleteConfirmation(state::Container& container,
                                                                    const ModulePtr& module, QWidget* parent)
{
    // The action holds a copy of the name, not the module, so it does not depend on this module
    // object. The container is held by reference and must outlive the dialog.
    const QString name = module->name;
    return confirmation(
        SVGIcon::trash, moduleDeleteMessage(*module),
        [&container, name] { return DialplanEditorUtils::deleteModule(container, name); }, parent);
}

ConfirmationDialog* DialplanEditorDialogs::removeLinkConfirmation(state::Container& container, const QString& source,
                                                                  const QString& target, QWidget* parent)
{
    // Source and target are copied into the action, since the caller's strings may be gone by the
    // time it runs.
    return confirmation(
        SVGIcon::broken_link, getTranslation(QStringLiteral("dialplans.editor.confirm_delete_link")),
        [&container, source, target] { return DialplanEditorUtils::deleteLink(container, source, target); }, parent);
}

} // namespace halix::ui
