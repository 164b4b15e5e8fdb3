/*
 * Reads the test inputs under config/ as raw bytes or as a parsed tree, and builds JSON pointers
 * for tests that edit such trees.
 */
#pragma once

#include "models/json/Json.h"
#include "support/Fixtures.h"

#include <QString>

#include <gtest/gtest.h>

namespace halix::test {

// The fixtures of config/.
inline QByteArray fixtureBytes(const QString& name)
{
    return readFixture(QStringLiteral("config/") + name);
}

inline json::Json fixture(const QString& name)
{
    return readFixtureJson(QStringLiteral("config/") + name);
}

inline json::Json::json_pointer pointer(const char* path)
{
    return json::Json::json_pointer(path);
}

} // namespace halix::test
