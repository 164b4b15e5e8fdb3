/*
 * Asks what to do with unsaved changes and returns the choice to the awaiting coroutine. Each of
 * the three buttons ends the dialog with its own result code, which a small reader turns into a
 * choice once the dialog is answered. Whatever is not clearly save or discard counts as stay, so
 * no changes are dropped or saved without an explicit tap.
 */
#include "components/UnsavedChangesPrompt.h"

#include "components/AskDialog.h"
#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/PendingReports.h"
#include "i18n/Translation.h"

namespace halix::ui {

namespace {

// The dialog's results beside Rejected (stay).
constexpr int kSaveResult = QDialog::Accepted;
// One above Accepted, so 2, which keeps it apart from both Accepted (1) and Rejected (0).
constexpr int kDiscardResult = QDialog::Accepted + 1;

} // namespace

QCoro::Task<UnsavedChoice> UnsavedChangesPrompt::ask()
{
    auto* stay =
        new LabeledActionButton(QStringLiteral("unsaved_changes.stay"), true, std::nullopt, color(colors::midGrey));
    stay->setObjectName(QStringLiteral("unsavedStay"));
    auto* discard =
        new LabeledActionButton(QStringLiteral("unsaved_changes.discard"), true, Icon::delete_, color(colors::error));
    discard->setObjectName(QStringLiteral("unsavedDiscard"));
    auto* save = new LabeledActionButton(QStringLiteral("unsaved_changes.save"), true, Icon::floppy_disk,
                                         color(colors::success));
    save->setObjectName(QStringLiteral("unsavedSave"));
    save->setDefault(true);
    auto* dialog = ConfirmationDialog::Text(
        {stay, discard, save}, new IconLabel(Icon::warning, color(colors::lightGrey), {24, 24}),
        translate(QStringLiteral("unsaved_changes.message")), translate(QStringLiteral("unsaved_changes.title")),
        colors::warning(), m_parent);
    dialog->setObjectName(QStringLiteral("unsavedChangesDialog"));
    QObject::connect(stay, &LabeledActionButton::tapped, dialog, &QDialog::reject);
    QObject::connect(discard, &LabeledActionButton::tapped, dialog, [dialog] { dialog->done(kDiscardResult); });
    QObject::connect(save, &LabeledActionButton::tapped, dialog, [dialog] {
        // Flushed before the dialog ends, so that this has been done by the time the caller learns
        // of the choice and starts to save.
        flushAllPendingReports();
        dialog->done(kSaveResult);
    });
    const auto read = [](ConfirmationDialog& shown) -> std::optional<UnsavedChoice> {
        switch (shown.result()) {
        case kSaveResult:
            return UnsavedChoice::save;
        case kDiscardResult:
            return UnsavedChoice::discard;
        // Rejected lands here, which is the result of the stay button.
        default:
            return UnsavedChoice::stay;
        }
    };
    auto asking = AskDialog::answer(dialog, read);
    // A dialog gone with its window gives no answer: stay.
    const std::optional<UnsavedChoice> choice = co_await std::move(asking);
    co_return choice.value_or(UnsavedChoice::stay);
}

} // namespace halix::ui
