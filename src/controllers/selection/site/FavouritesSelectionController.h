#pragma once

#include "controllers/selection/SelectionController.h"
#include "models/Favourite.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "state/Container.h"

#include <optional>

namespace halix {

class DialplansController;

// The favourite shown on the favourites page, held by its key (`Favourite::toString`). The
// module forms hand their edits to `updateModule`, which writes the dialplan that holds the
// module. When the dialplan or the module is gone or no longer starred, the selection clears.
class FavouritesSelectionController : public SelectionController<QString>, public DialplanSelectionRef
{
public:
    explicit FavouritesSelectionController(state::Container& container);

    // Sets the selection and opens the module-detail state of the editor on the module's
    // first form page; none clears both.
    void selectFavourite(const std::optional<models::Favourite>& favourite);

    // The selected favourite as the dialplans hold it now.
    std::optional<models::Favourite> selectedFavourite() const;

    std::optional<Dialplan> selectedDialplan() const override;
    // Replaces the module of that name in the favourite's dialplan, writes the dialplan list
    // and flips the favourites refresh flag. Without a selection nothing happens.
    void updateModule(ModulePtr module) override;

private:
    void onDialplansChanged();

    state::Container& m_root;
    DialplansController& m_dialplans;
    state::Subscription m_subscription;
};

inline const state::Provider<FavouritesSelectionController> favouritesSelectionControllerProvider{
    .name = "favouritesSelectionController",
    .create = [](state::Container& c) { return std::make_unique<FavouritesSelectionController>(c); }};

} // namespace halix
