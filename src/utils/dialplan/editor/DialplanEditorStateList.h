#pragma once

// The three operations over the editor state list, as pure functions, and the query.

#include "utils/dialplan/editor/DialplanEditorState.h"

namespace halix {

class DialplanEditorStateList
{
public:
    // The first state that is a T (T may be a family), or null.
    template <class T> static std::shared_ptr<const T> getState(const DialplanEditorStates& states)
    {
        for (const auto& s : states) {
            if (auto t = std::dynamic_pointer_cast<const T>(s))
                return t;
        }
        return nullptr;
    }

    // Every state that is a T removed; a new list even when nothing was removed.
    template <class T = DialplanEditorState> static DialplanEditorStates removeState(const DialplanEditorStates& states)
    {
        DialplanEditorStates out;
        for (const auto& s : states) {
            if (!std::dynamic_pointer_cast<const T>(s))
                out.append(s);
        }
        return out;
    }

    // Replaces any state that is a T by `state`, appended last; repeated objects kept once.
    template <class T>
    static DialplanEditorStates addState(const DialplanEditorStates& states, std::shared_ptr<const T> state)
    {
        const DialplanEditorStates base = getState<T>(states) ? removeState<T>(states) : states;
        DialplanEditorStates out;
        for (const auto& s : base) {
            if (s != state && !out.contains(s))
                out.append(s);
        }
        out.append(std::move(state));
        return out;
    }
};

} // namespace halix
