#pragma once

#include "controllers/site/SectionController.h"

namespace halix {

// The function codes of the site: function-key name to code, in the document's order.
class FunctionKeysController : public SectionController<&models::AccountConfig::functionKeys>
{
public:
    using SectionController::SectionController;

    // Sets the code of `key`, keeping the order of the keys (a new key goes at the end), and
    // writes the map.
    void updateOne(const QString& key, const QString& code)
    {
        json::OrderedTextMap next = get();
        next.insert(key, code);
        updateState(std::move(next));
    }

    // Every held key with the default code of its function key; a key that names none keeps
    // its code, and no key is added.
    static json::OrderedTextMap resetToDefaults(const json::OrderedTextMap& held);

    void reset() { updateState(resetToDefaults(get())); }
};

inline const state::Provider<FunctionKeysController> functionKeysControllerProvider{
    .name = "functionKeysController",
    .create = [](state::Container& c) { return std::make_unique<FunctionKeysController>(c); }};

} // namespace halix
