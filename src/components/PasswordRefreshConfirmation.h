#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace halix::ui {

// Asks before a generated password is replaced: "shared.reset", the message
// "shared.confirm_reset" and the field name in double quotation marks, one "shared.validate"
// button that runs `confirmed` and closes. Closing the dialog otherwise does nothing.
class PasswordRefreshConfirmation
{
public:
    static QWidget* open(QWidget* parent, std::function<void()> confirmed, const QString& fieldName);
};

} // namespace halix::ui
