#pragma once

#include "models/json/Json.h"

#include <string>
#include <string_view>

namespace halix::test {

inline json::Json parseJson(std::string_view text)
{
    return json::parse(text);
}

inline std::string dumpJson(const json::Json& value)
{
    return json::dump(value).toStdString();
}

} // namespace halix::test
