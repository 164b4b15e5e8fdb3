#pragma once

#include "utils/PasswordUtils.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace halix::ui {

class ConfirmationDialog;

// The password helpers, with the confirmation asked before a password field is regenerated.
class PasswordUtils : public halix::PasswordUtils
{
public:
    // Opens (window-modal, deleted when closed) the question whether to regenerate the field
    // named `fieldName` (the text of "shared.password" when none). Validating runs `confirm` and
    // then closes the dialog; its close button closes it without running anything.
    static ConfirmationDialog* confirmRefresh(QWidget* parent, std::function<void()> confirm,
                                              const std::optional<QString>& fieldName = std::nullopt);
};

} // namespace halix::ui
