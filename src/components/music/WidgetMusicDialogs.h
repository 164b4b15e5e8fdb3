#pragma once

#include "controllers/music/MusicDialogs.h"

#include <QPointer>
#include <QWidget>

namespace halix::ui {

// The music library's dialogs as windows over `parent`: the platform's file-open dialog and
// the removal confirmations.
class WidgetMusicDialogs : public MusicDialogs
{
public:
    explicit WidgetMusicDialogs(QWidget* parent) : m_parent(parent) {}

    QCoro::Task<std::optional<QString>> pickMusicFile(QString title) override;
    QCoro::Task<> confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm) override;

    // The usage list of a confirmation: each section's title (bold), then "- " and each row.
    static QWidget* usageList(const MusicUsage& usage);

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
