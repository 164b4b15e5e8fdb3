/*
 * Opens a dialplan in two stages that share the container's controllers. prepare() selects the
 * dialplan, resets the assistant and the editor's states, and lays out an old version anew;
 * openDialplanEditor() then builds the editor, which receives the container and not the dialplan,
 * so the selection has to be in place first. A notice about dropped modules travels between the
 * stages as a function and runs once the dialog is open.
 */
#include "components/dialplan/DialplanEditorOpener.h"

#include "components/OrvoDialog.h"
#include "components/WidgetUtils.h"
#include "components/dialplan/DialplanEditor.h"
#include "constants/Theme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/VelmiraController.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/dialplan/DialplanUtils.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>

namespace halix::ui {

namespace {

// The new layout drops the modules that the start does not reach: the console line names them
// now, and the returned notice, shown once the editor is open, tells the administrator, who can
// leave without saving to keep them.
std::function<void()> reportDroppedModules(state::Container& container, const Dialplan& before, const Dialplan& after)
{
    // Modules are matched by name: with A, B and C before and A and C after, B is reported.
    QSet<QString> kept;
    for (const ModulePtr& module : after.modules)
        kept.insert(module->name);
    QStringList names;
    QStringList shown;
    for (const ModulePtr& module : before.modules) {
        if (kept.contains(module->name))
            continue;
        const QString label = DialplanEditorLayout::labelText(*module);
        names.append(module->name + QStringLiteral(" (") + label + QLatin1Char(')'));
        shown.append(label);
    }
    // An empty function tells the caller that there is nothing to show.
    if (names.isEmpty())
        return {};
    const QString count = QString::number(names.size());
    Console::write(QStringLiteral("Dialplan %1 : %2 modules non reliés au départ retirés à l'ouverture : %3")
                       .arg(before.name, count, names.join(QStringLiteral(", "))));
    // The texts are captured by value, as the local lists are gone when the notice runs. The
    // container is captured by reference and has to outlive the returned function.
    return [&container, count, labels = shown.join(QStringLiteral(", "))] {
        NotificationUtils::display(container, kWarningColor, SVGIcon::warning,
                                   QStringLiteral("dialplans.editor.unreached_modules_removed"), {count, labels});
    };
}

} // namespace

std::function<void()> DialplanEditorOpener::prepare(state::Container& container, const Dialplan& dialplan)
{
    auto& selection = container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(dialplan);
    // A new conversation with the assistant.
    container.get(velmiraControllerProvider).reset();
    container.get(dialplanEditorControllerProvider).resetStates();
    // A dialplan of the current version needs no new layout and gives no notice.
    if (!DialplanUtils::isDialplanOldVersion(dialplan))
        return {};
    // The layout works on a copy, so a failure part-way leaves the selected dialplan as it was.
    // The editor then opens on the old layout, with the reason on the console.
    Dialplan laidOut = dialplan;
    try {
        DialplanUtils::updateToNewVersion(laidOut);
    } catch (const std::runtime_error& e) {
        Console::write(QStringLiteral("Dialplan ") + dialplan.name + QStringLiteral(" : ") +
                       QString::fromUtf8(e.what()));
        return {};
    }
    // Reached after a complete layout; the comparison needs both the untouched original and the
    // result.
    selection.updateState(laidOut);
    return reportDroppedModules(container, dialplan, laidOut);
}

OrvoDialog* DialplanEditorOpener::openDialplanEditor(state::Container& container, const Dialplan& dialplan,
                                                     QWidget* parent)
{
    const std::function<void()> notice = prepare(container, dialplan);
    auto* editor = new DialplanEditor(container);
    auto* dialog =
        new OrvoDialog(BannerUtils::getWithBanner(editor), dialplan.label, SVGIcon::hierarchy, false, parent);
    // The returned pointer is valid until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the editor ends the assistant's request in flight.
    QObject::connect(dialog, &QDialog::finished, dialog, [&container] {
        // Asks whether the controller exists first, so that closing does not fetch it just to
        // cancel nothing.
        if (container.exists(velmiraControllerProvider))
            container.get(velmiraControllerProvider).cancelStream();
    });
    const QWidget* window = parent ? parent->window() : nullptr;
    // Covers the caller's window; without a parent it takes the primary screen's size, and without
    // a screen 1920 x 1080.
    const QSize size =
        window ? window->size()
               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1920, 1080));
    dialog->resize(size);
    // open() returns at once, unlike exec(), so the notice can follow while the dialog is up.
    dialog->open();
    // Shown on the editor, the window the user now looks at.
    if (notice)
        notice();
    return dialog;
}

} // namespace halix::ui
