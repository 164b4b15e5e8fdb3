/*
 * Turns the state of an asynchronously loaded music list into plain results, with the name lookup
 * built on the list a view would show.
 */
#include "utils/music/MusicUtils.h"

#include "utils/Console.h"

namespace halix {

using models::OrvoMusic;

QList<OrvoMusic> MusicUtils::shownMusics(const state::AsyncValue<QList<OrvoMusic>>& list, const QString& consoleLine)
{
    // Tested before the value, so a failed state gives no files even if it still holds some.
    if (list.error) {
        Console::write(consoleLine + *list.error);
        return {};
    }
    if (list.loading || !list.value)
        return {};
    return *list.value;
}

std::optional<OrvoMusic> MusicUtils::getMusicFromName(const state::AsyncValue<QList<OrvoMusic>>& list,
                                                      const QString& name)
{
    for (const OrvoMusic& music : shownMusics(list, QStringLiteral("MusicUtils.getMusicFromName error : ")))
        if (music.name == name)
            return music;
    return std::nullopt;
}

} // namespace halix
