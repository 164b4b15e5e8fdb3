#pragma once

#include "models/music/OrvoMusic.h"
#include "state/AsyncHolder.h"

#include <QList>
#include <QString>

#include <optional>

namespace halix {

namespace state {
class Container;
}

class MusicUtils
{
public:
    // The first file of `list` whose name equals `name` exactly, or none (also while the list
    // loads or after it failed; a failure writes a console line).
    static std::optional<models::OrvoMusic> getMusicFromName(const state::AsyncValue<QList<models::OrvoMusic>>& list,
                                                             const QString& name);

    // The files a view shows for a state of the list: none while it loads or after it
    // failed; a failure writes `consoleLine` followed by its text.
    static QList<models::OrvoMusic> shownMusics(const state::AsyncValue<QList<models::OrvoMusic>>& list,
                                                const QString& consoleLine);
};

} // namespace halix
