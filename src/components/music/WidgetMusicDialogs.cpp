#include "components/music/WidgetMusicDialogs.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/OrvoDialog.h"
#include "components/PlainScrollArea.h"
#include "utils/Tasks.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

const QString kMp3Filter = QStringLiteral("MP3 (*.mp3)");
const QString kMp3Suffix = QStringLiteral("mp3");
const QString kConfirmDeleteKey = QStringLiteral("shared.confirm_delete");
const QString kDeleteKey = QStringLiteral("shared.delete");
const QString kInUseKey = QStringLiteral("music_manager.music_in_use");
const QString kConfirmDeleteOfKey = QStringLiteral("shared.confirm_delete_of");
const QString kDeletionKey = QStringLiteral("shared.deletion");

QLabel* textLabel(const QString& text, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(16, bold));
    return label;
}

} // namespace

QCoro::Task<std::optional<QString>> WidgetMusicDialogs::pickMusicFile(QString title)
{
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(kMp3Filter);
    dialog->setDefaultSuffix(kMp3Suffix);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<> WidgetMusicDialogs::confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm)
{
    const QColor red = color(colors::error);
    const bool inUse = !prompt.usage.isEmpty();
    auto* action = new LabeledActionButton(inUse ? kConfirmDeleteKey : kDeleteKey, true, Icon::trash, red);
    auto* icon = new IconLabel(inUse ? Icon::trash : Icon::check, color(colors::lightGrey), QSize(24, 24));
    ConfirmationDialog* dialog =
        inUse ? new ConfirmationDialog(icon, translate(kInUseKey), usageList(prompt.usage), {action}, red, m_parent)
              : ConfirmationDialog::Text({action}, icon,
                                         translate(kConfirmDeleteOfKey) + QLatin1Char(' ') + prompt.music.name,
                                         translate(kDeletionKey), red, m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ConfirmationDialog> guard = dialog;
    QObject::connect(action, &LabeledActionButton::tapped, dialog, [guard, action, confirm] {
        action->setEnabled(false);
        auto run = [](QPointer<ConfirmationDialog> dialog, LabeledActionButton* button,
                      std::function<QCoro::Task<bool>()> remove) -> QCoro::Task<> {
            bool done = false;
            try {
                done = co_await remove();
            } catch (...) {
                done = false;
            }
            if (!dialog)
                co_return;
            if (done)
                dialog->accept();
            else
                button->setEnabled(true);
        };
        startDetached(run(guard, action, confirm), guard.data());
    });
    dialog->open();
    co_await qCoro(dialog, &QDialog::finished);
}

QWidget* WidgetMusicDialogs::usageList(const MusicUsage& usage)
{
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (const MusicUsageSection& section : usage.sections) {
        if (!first)
            layout->addSpacing(8);
        first = false;
        layout->addWidget(textLabel(translate(section.key), true, inner));
        for (const QString& row : section.rows)
            layout->addWidget(textLabel(QStringLiteral("- ") + row, false, inner));
    }
    layout->addStretch();
    auto* scroll = new PlainScrollArea(inner);
    scroll->setMaximumHeight(400);
    return scroll;
}

} // namespace halix::ui
