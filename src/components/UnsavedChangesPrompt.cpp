#include "components/UnsavedChangesPrompt.h"

#include "i18n/Translation.h"

#include <QCoroSignal>
#include <QMessageBox>
#include <QPushButton>

namespace halix::ui {

QCoro::Task<UnsavedChoice> UnsavedChangesPrompt::ask()
{
    QPointer<QMessageBox> box = new QMessageBox(m_parent);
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
    QMessageBox* shown = box.data();
    box->open();
    co_await qCoro(shown, &QDialog::finished);
    if (!box)
        co_return UnsavedChoice::stay;
    QAbstractButton* clicked = box->clickedButton();
    box->deleteLater();
    if (clicked == save)
        co_return UnsavedChoice::save;
    if (clicked == discard)
        co_return UnsavedChoice::discard;
    co_return UnsavedChoice::stay;
}

} // namespace halix::ui
