#pragma once

#include "components/Kit.h"
#include "components/OrvoDialog.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace halix::ui {

// Builds and opens the one-action confirmations: a ConfirmationDialog over `parent` whose single
// action runs what the caller gives. `open` deletes it when it closes; `ask` awaits its end.
class ConfirmDialog
{
public:
    struct Options
    {
        // The title bar's text and the message, shown as given (already translated): the
        // message's words whole, the records it names bounded.
        QString title;
        Message message;
        // Translation key of the action's label.
        QString actionKey;
        // The title bar's icon; the action shows it too unless it has its own.
        Icon icon = SVGIcon::check;
        std::optional<Icon> actionIcon;
        // The title bar's and the action's colour; the action may have its own.
        QColor color = ui::color(colors::primary);
        std::optional<QColor> actionColor;
        // Shown instead of the message when set (the dialog takes it).
        QWidget* content = nullptr;
        QString objectName;
        QString actionObjectName;
        // A click beside the dialog dismisses it; else only its close button does.
        bool closesOnClickBeside = false;
    };

    // The deletion look: "shared.deletion" in a red title bar, the trash icon, a red
    // "shared.delete" action.
    static Options deletion(const Message& message);
    // The question of the deletion of the record shown as `record` ("shared.confirm_delete_of").
    static Message deletionMessage(const QString& record);
    // The deletion look asking that question.
    static Options deletionOf(const QString& record);
    // The reset look: "shared.reset" in a blue title bar with `icon`, the question naming `what`
    // in quotes, a "shared.validate" action with the check icon.
    static Options reset(const QString& what, const Icon& icon);

    // A tap on the action runs `action`; the dialog is accepted when it returns true and stays
    // open otherwise.
    static ConfirmationDialog* open(const Options& options, QWidget* parent, std::function<bool()> action);
    // The same for an action that takes time: the action is disabled while its task runs (a
    // second tap starts nothing), the dialog is accepted when the task returns true, and the
    // action comes back when it returns false or fails. The task's effects end with the dialog.
    static ConfirmationDialog* openAsync(const Options& options, QWidget* parent,
                                         std::function<QCoro::Task<bool>()> action);

    // `open` and `openAsync` awaited: true once the action took effect and closed the dialog,
    // false when it was dismissed.
    static QCoro::Task<bool> ask(Options options, QWidget* parent, std::function<bool()> action);
    static QCoro::Task<bool> askAsync(Options options, QWidget* parent, std::function<QCoro::Task<bool>()> action);
};

} // namespace halix::ui
