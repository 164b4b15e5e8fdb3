#pragma once

#include "models/dialplan/DialplanModule.h"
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

// The smallest module object a type reads: its code, a name and the keys it requires.
inline std::string minimalModuleJson(const char* code, const char* requiredKeys)
{
    std::string in = std::string(R"({"ModuleType":")") + code + R"(","name":"M")";
    if (*requiredKeys)
        in += std::string(",") + requiredKeys;
    return in + "}";
}

// The path named by the read failure of a module object; "<read>" when it reads.
inline QString failurePath(const std::string& text)
{
    try {
        DialplanModule::fromJson(parseJson(text));
    } catch (const json::ReadError& e) {
        return e.path();
    }
    return QStringLiteral("<read>");
}

} // namespace halix::test
