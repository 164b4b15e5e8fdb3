/*
 * Finds and reads the test data: relative names are resolved against a folder fixed at compile
 * time, and the fixture readers pass through the plain file readers, so failures surface as
 * exceptions naming the full path.
 */
#include "support/Fixtures.h"

#include <QFile>

#include <stdexcept>

namespace halix::test {

QString fixturesDir()
{
    return QStringLiteral(HALIX_FIXTURES_DIR);
}

QString fixturePath(const QString& relativePath)
{
    return fixturesDir() + QLatin1Char('/') + relativePath;
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

json::Json readJsonFile(const QString& path)
{
    const QByteArray bytes = readFileBytes(path);
    try {
        return json::parse(bytes);
    } catch (const std::exception& e) {
        // Rethrown with the path, since the parser sees only bytes and cannot name the file.
        throw std::runtime_error(path.toStdString() + " is not JSON: " + e.what());
    }
}

QByteArray readFixture(const QString& relativePath)
{
    return readFileBytes(fixturePath(relativePath));
}

json::Json readFixtureJson(const QString& relativePath)
{
    return readJsonFile(fixturePath(relativePath));
}

} // namespace halix::test
