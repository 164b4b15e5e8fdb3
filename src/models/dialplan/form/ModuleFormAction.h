#pragma once

// A form button that asks something first (a confirmation, a time, a file), then writes its
// answer into the module as it is when the answer comes.

#include "constants/SVGIcon.h"
#include "models/dialplan/DialplanModule.h"
#include "models/dialplan/form/FormText.h"

#include <QByteArray>
#include <QStringList>
#include <QTime>

#include <functional>

namespace halix {

// What the administrator answered.
struct ActionAnswer
{
    // Time picker: the chosen time.
    QTime time;
    // File dialog: the chosen file and its bytes.
    QString path;
    QByteArray bytes;
};

// What an answer makes of the module as it is now.
struct ActionOutcome
{
    // The changed module; none when the answer no longer fits (its row changed) or failed.
    ModulePtr module;
    // Lines for the console (rows an import skipped, the reason of a failure).
    QStringList console;
    // A failure's own error notification, shown in place of the action's: its key and the
    // values of "$1", "$2"...
    QString failureKey;
    QStringList failureValues;
};

using ActionWrite = std::function<ActionOutcome(const DialplanModule& current, const ActionAnswer& answer)>;

// The confirmation dialog of a button: icon, title and message over one action button.
struct ConfirmationPrompt
{
    SVGIcon icon = SVGIcon::trash;
    FormText title;
    FormText message;
    // Translation key and icon of the action button.
    QString actionKey;
    SVGIcon actionIcon = SVGIcon::trash;
    // Message and action drawn in the danger colour.
    bool danger = false;
};

struct ModuleFormAction
{
    enum class Dialog { None, Confirm, Time, File };

    Dialog dialog = Dialog::None;
    ConfirmationPrompt confirmation;
    // Time: the time the picker opens on.
    QTime time;
    // File: the dialog's title and the extensions offered ("csv", no dot).
    FormText fileTitle;
    QStringList extensions;
    // Notification keys shown when the write gave a module, and when it gave none; "" for
    // none.
    QString successKey;
    QString failureKey;
    ActionWrite write;
};

} // namespace halix
