#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace halix::ui {

class ConfirmationDialog;

// The confirmation asked before a generated password or code is replaced.
class PasswordRefreshDialog
{
public:
    // Opens the dialog over `parent`: the reset title, the question naming `fieldName` in double
    // quotation marks (the translated "shared.password" when empty) and one button that runs
    // `onConfirm` and closes. Closing it otherwise runs nothing.
    static ConfirmationDialog* confirmRefresh(QWidget* parent, std::function<void()> onConfirm,
                                              const QString& fieldName = {});
};

} // namespace halix::ui
