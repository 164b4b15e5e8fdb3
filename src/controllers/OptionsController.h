/*
 * Replaces the feature switches as a whole from an option map, so a holder never mixes the old
 * map's switches with the new one's.
 */
#pragma once

#include "models/Options.h"
#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The signed-in site's feature switches.
class OptionsController : public state::Holder<Options>
{
public:
    void setOptions(const json::OrderedTextMap& options) { set(Options::fromOptionMap(options)); }
};

// Kept alive, so the switches outlast their last observer.
inline const state::Provider<OptionsController> optionsControllerProvider{.name = "optionsController",
                                                                          .keepAlive = true};

} // namespace halix
