/*
 * Keeps one process-wide set of key names behind a mutex, so a table being built on one thread can
 * mark keys while another thread looks them up.
 */
#include "models/json/SecretKeys.h"

#include <mutex>
#include <set>

namespace halix::json {

namespace {
struct Registry
{
    std::mutex mutex;
    std::set<std::string, std::less<>> keys;
};

Registry& registry()
{
    // Built on the first call, so marking also works during static initialisation.
    static Registry r;
    return r;
}
} // namespace

void markSecretKey(std::string_view key)
{
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    r.keys.emplace(key);
}

bool isSecretKey(std::string_view key)
{
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.keys.find(key) != r.keys.end();
}

} // namespace halix::json
