#pragma once

#include "models/music/OrvoMusic.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <optional>

namespace halix {

// The file selected in the music library dialog; none at each opening of the dialog.
class MusicSelectionController : public state::Holder<std::optional<models::OrvoMusic>>
{
};

// Disposed when nothing observes it: it lives while a library dialog is open.
inline const state::Provider<MusicSelectionController> musicSelectionControllerProvider{.name =
                                                                                            "musicSelectionController"};

} // namespace halix
