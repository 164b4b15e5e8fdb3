/*
 * Builds a dialplan combobox with a button in its tail that opens the chosen dialplan in the
 * editor. Standard() asks editorAllowed() whether to show the button, and a press passes the
 * current value to openEditor(). That method looks the name up among the listed dialplans and
 * hands the one it finds to DialplanEditorOpener.
 */
#include "components/dialplan/DialplanPicker.h"

#include "components/Buttons.h"
#include "components/dialplan/DialplanEditorOpener.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LoginController.h"
#include "controllers/site/DialplansController.h"
#include "models/UserRights.h"

#include <QPointer>

namespace halix::ui {

bool DialplanPicker::editorAllowed(state::Container& ref)
{
    const auto site = ref.get(loginControllerProvider).siteState();
    // Without a site state the login counts as unrestricted; missing parameters reach
    // isPageAllowed() as absent rights.
    const bool restricted = site && site->isClient;
    const auto& params = ref.get(adminConfigControllerProvider).get();
    const std::optional<json::OrderedMap<bool>> rights = params ? params->userRigths : std::nullopt;
    return isPageAllowed(restricted, rights, UserRights::showDialplan);
}

bool DialplanPicker::openEditor(state::Container& ref, const QString& name, QWidget* parent)
{
    if (name.isEmpty())
        return false;
    const auto dialplan = ref.get(dialplansControllerProvider).getDialplan(name);
    if (!dialplan)
        return false;
    DialplanEditorOpener::openDialplanEditor(ref, *dialplan, parent ? parent->window() : nullptr);
    return true;
}

OrvoCombobox<QString>* DialplanPicker::Standard(state::Container& ref, Values values, const QString& label,
                                                std::optional<QString> value, bool visible, QWidget* parent)
{
    auto* open = new ActionWidget(SVGIcon::hierarchy, color(colors::primary), {}, nullptr, 16, 8);
    open->setObjectName(QStringLiteral("openDialplanButton"));
    // Decided once, when the picker is built; a later change of rights does not reach an existing
    // button.
    open->setVisible(editorAllowed(ref));
    OrvoCombobox<QString>::Options options;
    options.tailWidgets = {open};
    options.visible = visible;
    options.withSearch = false;
    // The handler below reads the value at the moment of the press, and no choice becomes an empty
    // name, which openEditor() turns down. The combobox is the connection's context, so the
    // handler goes away with it.
    auto* combo = new OrvoCombobox<QString>(std::move(values), label, std::move(value), options, parent);
    // Opens the dialplan the picker shows when pressed.
    QObject::connect(open, &ActionWidget::tapped, combo,
                     [&ref, combo] { openEditor(ref, combo->value().value_or(QString()), combo); });
    return combo;
}

} // namespace halix::ui
