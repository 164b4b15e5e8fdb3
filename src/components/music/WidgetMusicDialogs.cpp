#include "components/music/WidgetMusicDialogs.h"

#include "components/MessageLabel.h"
#include "components/PlainScrollArea.h"
#include "components/WidgetFileDialogs.h"
#include "components/dialogs/ConfirmDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

const QString kMp3Filter = QStringLiteral("MP3 (*.mp3)");
const QString kConfirmDeleteKey = QStringLiteral("shared.confirm_delete");
const QString kInUseKey = QStringLiteral("music_manager.music_in_use");

QLabel* textLabel(const Message& text, bool bold, QWidget* parent)
{
    auto* label = new MessageLabel(QString(), parent);
    label->setFont(appFont(16, bold));
    label->setMessage(text);
    return label;
}

} // namespace

QCoro::Task<std::optional<QString>> WidgetMusicDialogs::pickMusicFile(QString title)
{
    auto asking = WidgetFileDialogs::askFile(m_parent, title, kMp3Filter);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

QCoro::Task<> WidgetMusicDialogs::confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm)
{
    const bool inUse = !prompt.usage.isEmpty();
    ConfirmDialog::Options options = ConfirmDialog::deletionOf(prompt.music.name);
    options.actionIcon = Icon::trash;
    options.closesOnClickBeside = true;
    if (inUse) {
        options.title = translate(kInUseKey);
        options.content = usageList(prompt.usage);
        options.actionKey = kConfirmDeleteKey;
    } else {
        options.icon = Icon::check;
    }
    auto asking = ConfirmDialog::askAsync(options, m_parent, std::move(confirm));
    co_await std::move(asking);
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
        for (const Message& row : section.rows)
            layout->addWidget(textLabel(row.prefixed(QStringLiteral("- ")), false, inner));
    }
    layout->addStretch();
    auto* scroll = new PlainScrollArea(inner);
    scroll->setMaximumHeight(400);
    return scroll;
}

} // namespace halix::ui
