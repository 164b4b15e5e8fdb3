#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace halix {

// A confirmation with one action button: its icon, title and message keys, and colour.
struct ActionPrompt
{
    QString icon;       // an SVGIcon name ("check", "delete", "trash")
    QString titleKey;   // also the button's label
    QString messageKey; // "shared.confirm_action"
    quint32 color = 0;  // 0: the dialog's default colour; else ARGB of the title bar and button
};

// The dialogs of the devices' provisioning actions. The interface provides them; tests fake them.
class DevicesDialogs
{
public:
    virtual ~DevicesDialogs() = default;

    // Shows the confirmation and ends when it closed. Each press of its button runs `confirm`;
    // the dialog closes when that gives true and stays open when it gives false. Closing it by
    // other means runs nothing.
    virtual QCoro::Task<> confirmAction(ActionPrompt prompt, std::function<QCoro::Task<bool>()> confirm) = 0;
};

} // namespace halix
