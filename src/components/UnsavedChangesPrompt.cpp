#include "components/UnsavedChangesPrompt.h"

#include "components/AskDialog.h"
#include "i18n/Translation.h"

#include <QMessageBox>
#include <QPushButton>

namespace halix::ui {

QCoro::Task<UnsavedChoice> UnsavedChangesPrompt::ask()
{
    auto* box = new QMessageBox(m_parent);
    box->setObjectName(QStringLiteral("unsavedChangesDialog"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(getTranslation(QStringLiteral("unsaved_changes.title")));
    box->setText(getTranslation(QStringLiteral("unsaved_changes.message")));
    QPushButton* save = box->addButton(getTranslation(QStringLiteral("unsaved_changes.save")), QMessageBox::AcceptRole);
    QPushButton* discard =
        box->addButton(getTranslation(QStringLiteral("unsaved_changes.discard")), QMessageBox::DestructiveRole);
    QPushButton* stay = box->addButton(getTranslation(QStringLiteral("unsaved_changes.stay")), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("unsavedSave"));
    discard->setObjectName(QStringLiteral("unsavedDiscard"));
    stay->setObjectName(QStringLiteral("unsavedStay"));
    box->setDefaultButton(save);
    box->setEscapeButton(stay);
    const auto read = [](QMessageBox& shown) -> std::optional<UnsavedChoice> {
        const QString name = shown.clickedButton() ? shown.clickedButton()->objectName() : QString();
        if (name == QLatin1String("unsavedSave"))
            return UnsavedChoice::save;
        if (name == QLatin1String("unsavedDiscard"))
            return UnsavedChoice::discard;
        return UnsavedChoice::stay;
    };
    auto asking = AskDialog::answer(box, read);
    const std::optional<UnsavedChoice> choice = co_await std::move(asking);
    co_return choice.value_or(UnsavedChoice::stay);
}

} // namespace halix::ui
