#pragma once

#include "models/music/OrvoMusic.h"
#include "utils/music/MusicUsage.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace halix {

// What the removal asks the administrator.
struct MusicRemovalPrompt
{
    models::OrvoMusic music;
    // Empty: the plain confirmation naming the file; else the usage confirmation.
    MusicUsage usage;
};

// The dialogs of the music library's actions. The interface provides them; tests fake them.
class MusicDialogs
{
public:
    virtual ~MusicDialogs() = default;

    // A single ".mp3" file chosen in the file-open dialog titled `title`; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickMusicFile(QString title) = 0;

    // Shows the removal confirmation and ends when it closed. Each press of its action runs
    // `confirm`; the dialog closes when that gives true and stays open when it gives false.
    // Closing it by other means runs nothing.
    virtual QCoro::Task<> confirmRemoval(MusicRemovalPrompt prompt, std::function<QCoro::Task<bool>()> confirm) = 0;
};

} // namespace halix
