#pragma once

#include "utils/dialplan/ModuleFormDialogs.h"

#include <QPointer>
#include <QWidget>

namespace halix::ui {

// The module forms' dialogs as windows over `parent`: the confirmation, the time picker and
// the platform's file-open dialog.
class WidgetModuleFormDialogs : public ModuleFormDialogs
{
public:
    explicit WidgetModuleFormDialogs(QWidget* parent) : m_parent(parent) {}

    QCoro::Task<> confirm(ConfirmationPrompt prompt, std::function<bool()> confirm) override;
    QCoro::Task<std::optional<QTime>> pickTime(QTime time) override;
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
