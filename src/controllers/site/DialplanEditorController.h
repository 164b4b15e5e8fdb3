#pragma once

#include "state/Container.h"
#include "state/Holder.h"
#include "utils/dialplan/editor/DialplanEditorReducer.h"
#include "utils/dialplan/editor/DialplanEditorStateList.h"

namespace halix {

class DialplansSelectionController;

// The interaction states of the dialplan editor. Every operation sets a new list and
// notifies, even when no state was removed.
class DialplanEditorController : public state::Holder<DialplanEditorStates>
{
public:
    template <class T> void addState(std::shared_ptr<const T> state)
    {
        replace(DialplanEditorStateList::addState<T>(get(), std::move(state)));
    }
    template <class T = DialplanEditorState> void removeState()
    {
        replace(DialplanEditorStateList::removeState<T>(get()));
    }
    void resetStates() { replace({}); }

    template <class T> std::shared_ptr<const T> getState() const { return DialplanEditorStateList::getState<T>(get()); }

    // Writes the changed dialplan once through the selection, then sets the states, then
    // shows the notices.
    void apply(const DialplanEditorChange& change, DialplansSelectionController& selection);

private:
    void replace(DialplanEditorStates states)
    {
        if (get() == states) {
            notifyObservers();
            return;
        }
        set(std::move(states));
    }
};

inline const state::Provider<DialplanEditorController> dialplanEditorControllerProvider{.name =
                                                                                            "dialplanEditorController"};

} // namespace halix
