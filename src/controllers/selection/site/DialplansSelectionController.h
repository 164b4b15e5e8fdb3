#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/DialplanSelectionRef.h"

namespace halix {

// The dialplan viewed on the dialplans page or edited in the editor, held by name and read
// from the document's list; a dialplan that is not in the list is held as it is. It
// notifies when the selection or the selected record changes. Every operation writes one
// new document.
class DialplansSelectionController : public SelectionController<QString>, public DialplanSelectionRef
{
public:
    explicit DialplansSelectionController(state::Container& container);

    // Selects the dialplan (none clears the selection).
    void selectDialplan(std::optional<Dialplan> dialplan);

    std::optional<Dialplan> selectedDialplan() const override;

    // Puts the dialplan in place of the listed one of the same name and writes the list; a
    // dialplan that is not listed is only selected.
    void updateState(Dialplan dialplan);

    void updateModule(ModulePtr module) override;
    void addModule(ModulePtr module);
    // Removes the module and clears every output leading to it, in one write.
    void removeModule(const QString& name);
    void toggleFav(const QString& name);

private:
    void onListChanged();

    DialplansController& m_dialplans;
    state::Subscription m_subscription;
    // The selected dialplan when it is not in the list.
    std::optional<Dialplan> m_unlisted;
    // The record last read, to notify only when it changed.
    std::optional<Dialplan> m_lastRead;
};

inline const state::Provider<DialplansSelectionController> dialplansSelectionControllerProvider{
    .name = "dialplansSelectionController",
    .create = [](state::Container& c) { return std::make_unique<DialplansSelectionController>(c); }};

} // namespace halix
