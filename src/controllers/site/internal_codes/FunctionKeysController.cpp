/*
 * Builds a new map from the held one in the same key order, swapping in default codes where the
 * key is recognised; the held map stays unchanged.
 */
#include "controllers/site/internal_codes/FunctionKeysController.h"

#include "models/FunctionKey.h"

namespace halix {

json::OrderedTextMap FunctionKeysController::resetToDefaults(const json::OrderedTextMap& held)
{
    json::OrderedTextMap next;
    for (const auto& [key, code] : held.entries()) {
        const auto member = models::FunctionKey::getFromName(key);
        next.insert(key, member ? models::FunctionKey::defaultCode(*member) : code);
    }
    return next;
}

} // namespace halix
