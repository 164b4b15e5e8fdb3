/*
 * Links the chosen favourite to the editor's module-detail state and carries module edits back
 * into the dialplan list. The favourite is looked up again from the dialplans by its key at each
 * read, so edits apply to the current records. Each change of the dialplans checks that the key
 * still resolves, and otherwise clears the selection and the editor state together.
 */
#include "controllers/selection/site/FavouritesSelectionController.h"

#include "controllers/AdminConfigController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/favourites/FavouritesRefreshController.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "state/Clock.h"

namespace halix {

using models::Favourite;

FavouritesSelectionController::FavouritesSelectionController(state::Container& container)
    : m_root(container), m_dialplans(container.get(dialplansControllerProvider))
{
    m_subscription = m_dialplans.listen([this] { onDialplansChanged(); });
}

void FavouritesSelectionController::selectFavourite(const std::optional<Favourite>& favourite)
{
    auto& editor = m_root.get(dialplanEditorControllerProvider);
    // A favourite without a module counts as none, since there is no form to open; the code below
    // dereferences the module.
    if (!favourite || !favourite->module) {
        resetSelection();
        editor.removeState<ModuleDetailDES>();
        return;
    }
    select(favourite->toString());
    // The module's form configuration needs a context built from the site document, so page 0
    // stands until a document exists.
    int initialPage = 0;
    if (const auto doc = m_dialplans.document()) {
        const ModuleFormContext context = ModuleFormContext::fromSite(
            *doc, m_root.get(adminConfigControllerProvider).get(), {}, state::now(m_root).date());
        initialPage = favourite->module->getConfig(context).initialPage;
    }
    editor.addState(std::make_shared<const ModuleDetailDES>(false, favourite->module, initialPage));
}

std::optional<Favourite> FavouritesSelectionController::selectedFavourite() const
{
    if (!hasSelection())
        return std::nullopt;
    // The favourites are rebuilt from the list, so a key whose module or dialplan has gone finds
    // no match.
    for (const Favourite& favourite : Favourite::fromDialplans(m_dialplans.list()))
        if (favourite.toString() == *get())
            return favourite;
    return std::nullopt;
}

std::optional<Dialplan> FavouritesSelectionController::selectedDialplan() const
{
    const auto favourite = selectedFavourite();
    if (!favourite)
        return std::nullopt;
    return m_dialplans.getDialplan(favourite->dialplanName);
}

void FavouritesSelectionController::updateModule(ModulePtr module)
{
    const auto favourite = selectedFavourite();
    if (!favourite || !module)
        return;
    QList<Dialplan> list = m_dialplans.list();
    for (Dialplan& dialplan : list) {
        // Only the favourite's own dialplan is searched, so a module with the same name in another
        // dialplan is not touched.
        if (dialplan.name != favourite->dialplanName)
            continue;
        for (ModulePtr& current : dialplan.modules)
            if (current->name == module->name) {
                // Replaces the pointer within the copied list; the change reaches the controller
                // with updateState below.
                current = module;
                break;
            }
        break;
    }
    m_dialplans.updateState(std::move(list));
    // Flipped after the list is written, so whatever reacts to the flag finds the new module.
    m_root.get(favouritesRefreshControllerProvider).toggle();
}

void FavouritesSelectionController::onDialplansChanged()
{
    // With nothing selected the editor is left alone, so a list write does not remove a module
    // detail that this selection did not open.
    if (hasSelection() && !selectedFavourite()) {
        resetSelection();
        m_root.get(dialplanEditorControllerProvider).removeState<ModuleDetailDES>();
    }
}

} // namespace halix
