#pragma once

#include <string_view>
#include <unordered_map>

namespace halix {

// The named character references of HTML that a text is likely to use: those of the ASCII
// punctuation, of Latin-1 and of the common typographic signs, by name ("amp").
const std::unordered_map<std::string_view, char32_t>& htmlNames();
// The name a writer gives a code point, or an empty view when it has none.
std::string_view htmlName(char32_t code);

} // namespace halix
