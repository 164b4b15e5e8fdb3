#pragma once

#include <string>
#include <string_view>

namespace halix::json {

// The JSON keys of the record fields marked secret (json::secret in a field table). A table
// marks its keys when it is first built, which is before any record of it is read or written.
void markSecretKey(std::string_view key);
bool isSecretKey(std::string_view key);

} // namespace halix::json
