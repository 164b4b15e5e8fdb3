#pragma once

#include "controllers/site/devices/DevicesDialogs.h"

#include <QPointer>
#include <QWidget>

namespace halix::ui {

// The confirmations of the provisioning calls, as dialogs over a window.
class WidgetDevicesDialogs : public DevicesDialogs
{
public:
    explicit WidgetDevicesDialogs(QWidget* parent) : m_parent(parent) {}

    QCoro::Task<> confirmAction(ActionPrompt prompt, std::function<QCoro::Task<bool>()> confirm) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
