#pragma once

#include "models/json/Json.h"

#include <QByteArray>
#include <QString>

namespace halix::test {

// The fixtures folder (tests/fixtures).
QString fixturesDir();
// The full path of `relativePath` below the fixtures folder.
QString fixturePath(const QString& relativePath);

// A file's bytes; throws std::runtime_error naming the file when it cannot be read.
QByteArray readFileBytes(const QString& path);
// A file read as JSON; throws std::runtime_error naming the file when it cannot be read or is
// not JSON.
json::Json readJsonFile(const QString& path);

// The bytes of the fixture `relativePath` (below the fixtures folder); throws as readFileBytes.
QByteArray readFixture(const QString& relativePath);
// The fixture `relativePath` read as JSON; throws as readJsonFile.
json::Json readFixtureJson(const QString& relativePath);

} // namespace halix::test
