// The suite runs in a home of its own (CTest makes it, see tests/CMakeLists.txt), so that what the
// tests store never reaches the files of the user who runs them: Qt's settings and file dialog
// history, caches, and the secret service's keyrings.
#include "SecretServiceProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace halix {
namespace {

// The home of the user who runs the suite as the system knows it, whatever HOME says.
QString usersOwnHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

bool isWithin(const QString& path, const QString& folder)
{
    auto real = [](const QString& p) {
        const QString canonical = QFileInfo(p).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(p).absoluteFilePath()) : canonical;
    };
    const QString inner = real(path);
    const QString outer = real(folder);
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

TEST(TestHome, IsNotTheUsersOwnAndHoldsWhatTheTestsStore)
{
    const QString own = usersOwnHome();
    if (own.isEmpty() || own == QStringLiteral("/"))
        GTEST_SKIP() << "the user has no home of their own";
    const QString home = QDir::homePath();
    EXPECT_FALSE(isWithin(home, own)) << home.toStdString() << " is the user's own home";
    for (const auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::GenericCacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(isWithin(path, home)) << path.toStdString() << " is outside the tests' home " << home.toStdString();
    }
}

// Every file of a folder, by name, with its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            files.insert(entry.fileName(), file.readAll());
    }
    return files;
}

// The secret service the suite talks to was started in the tests' home: what it stores lands
// in the keyrings there.
TEST(TestHome, KeepsTheSecretServicesKeyrings)
{
    const QString keyrings =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/keyrings");
    const QMap<QString, QByteArray> before = filesIn(keyrings);
    KeychainStore store(QStringLiteral("halix-test-home"));
    const QString key = QStringLiteral("probe");
    if (const std::optional<QString> why = test::writeUnlessNoSecretService(store, key, QStringLiteral("stored")))
        GTEST_SKIP() << why->toStdString();
    const QMap<QString, QByteArray> after = filesIn(keyrings);
    test::runTask(store.remove(key));
    EXPECT_NE(after, before) << "nothing stored in " << keyrings.toStdString();
}

} // namespace
} // namespace halix
