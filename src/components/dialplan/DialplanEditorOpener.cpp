#include "components/dialplan/DialplanEditorOpener.h"

#include "components/OrvoDialog.h"
#include "components/dialplan/DialplanEditor.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/velmira/VelmiraController.h"
#include "utils/Console.h"
#include "utils/dialplan/DialplanUtils.h"

#include <QGuiApplication>
#include <QScreen>

namespace halix::ui {

void DialplanEditorOpener::prepare(state::Container& container, const Dialplan& dialplan)
{
    auto& selection = container.get(dialplansSelectionControllerProvider);
    selection.selectDialplan(dialplan);
    // A new conversation with the assistant.
    container.get(velmiraControllerProvider).reset();
    container.get(dialplanEditorControllerProvider).resetStates();
    if (!DialplanUtils::isDialplanOldVersion(dialplan))
        return;
    Dialplan laidOut = dialplan;
    try {
        DialplanUtils::updateToNewVersion(laidOut);
    } catch (const std::runtime_error& e) {
        Console::write(QStringLiteral("Dialplan ") + dialplan.name + QStringLiteral(" : ") +
                       QString::fromUtf8(e.what()));
        return;
    }
    selection.updateState(laidOut);
}

OrvoDialog* DialplanEditorOpener::openDialplanEditor(state::Container& container, const Dialplan& dialplan,
                                                     QWidget* parent)
{
    prepare(container, dialplan);
    auto* editor = new DialplanEditor(container);
    auto* dialog = new OrvoDialog(editor, dialplan.label, SVGIcon::hierarchy, false, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the editor ends the assistant's request in flight.
    QObject::connect(dialog, &QDialog::finished, dialog, [&container] {
        if (container.exists(velmiraControllerProvider))
            container.get(velmiraControllerProvider).cancelStream();
    });
    const QWidget* window = parent ? parent->window() : nullptr;
    const QSize size =
        window ? window->size()
               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1920, 1080));
    dialog->resize(size);
    dialog->open();
    return dialog;
}

} // namespace halix::ui
