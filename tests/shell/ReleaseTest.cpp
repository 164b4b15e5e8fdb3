// The release check on the first build, the automatic sign-in, and the verified update.
#include "ShellFixture.h"

#include "controllers/DomainController.h"
#include "controllers/LoginPageController.h"
#include "models/LoginPreferences.h"
#include "support/FakeOperatorInstaller.h"
#include "support/RunTask.h"
#include "utils/PreferencesUtils.h"
#include "utils/ReleaseUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>
#include <functional>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace halix::test {
namespace {

// An Ed25519 key pair made for the test.
class TestKey
{
public:
    // Ed25519 and X25519 take no further parameters, so the variadic keygen call ends with the
    // type name. The object owns the key until its destructor frees it.
    explicit TestKey(const char* type = "ED25519") : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, type)) {}
    ~TestKey() { EVP_PKEY_free(m_key); }

    // Writes the public half as PEM into a memory BIO and returns its text, the form in which
    // SetUp() hands it to the application through the environment.
    QByteArray publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // BIO_get_mem_data only points into the BIO's own buffer, so the bytes have to be copied
        // before BIO_free releases it.
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }
    // One-shot signature over the whole message. It needs a key type that can sign; the X25519 key
    // made below is used for its public PEM only.
    QByteArray sign(const QByteArray& message) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // The digest argument stays null because Ed25519 does its own hashing and OpenSSL rejects
        // a separate digest for it.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        // Goes in as the room in the buffer and comes back as the length written. An Ed25519
        // signature is 64 bytes, so the resize below normally changes nothing.
        size_t size = 64;
        QByteArray signature(64, '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(context);
        signature.resize(qsizetype(size));
        return signature;
    }

private:
    EVP_PKEY* m_key;
};

TEST(SignatureTest, OnlyTheUntouchedFileSignedByThePublisherPasses)
{
    const TestKey publisher;
    const TestKey stranger;
    const QByteArray file("#!/bin/sh\nexit 0\n");
    const QByteArray good = publisher.sign(file);
    struct Case
    {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QByteArray key;
        bool valid;
    };
    QByteArray tampered = file;
    // Turns "#!/bin/sh" into "#!/Xin/sh": one byte differs and the length stays the same.
    tampered[3] = 'X';
    QByteArray flipped = good;
    // Flipping the lowest bit is certain to change the byte, whatever the signature of this run
    // holds. A fixed value could match the byte already there.
    flipped[10] = char(flipped[10] ^ 1);
    // Each case after the first spoils just one of the three inputs. The 63-byte signature is one
    // byte short, and the X25519 key is well-formed PEM of a type that cannot verify signatures.
    const QList<Case> cases = {
        {"signed", file, good, publisher.publicPem(), true},
        {"tampered_file", tampered, good, publisher.publicPem(), false},
        {"flipped_signature", file, flipped, publisher.publicPem(), false},
        {"another_key", file, good, stranger.publicPem(), false},
        {"short_signature", file, good.left(63), publisher.publicPem(), false},
        {"empty_signature", file, QByteArray(), publisher.publicPem(), false},
        {"not_a_key", file, good, QByteArray("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"), false},
        {"not_ed25519", file, good, TestKey("X25519").publicPem(), false},
    };
    // verifySignature returns an optional that is empty on success, hence the negation before the
    // comparison with `valid`.
    for (const Case& c : cases)
        EXPECT_EQ(!ReleaseUtils::verifySignature(c.data, c.signature, c.key).has_value(), c.valid) << c.name;
}

TEST(ReleaseUtilsTest, VersionTexts)
{
    // Groups of digits joined by single dots: the number of groups is free and leading zeros are
    // allowed.
    for (const char* good : {"5.03.26", "5", "10.0.1", "007"})
        EXPECT_TRUE(ReleaseUtils::isVersionText(QString::fromLatin1(good))) << good;
    // The version becomes part of the installer's file name, so path parts, quotes, spaces and
    // shell characters must fail. The newline endings are listed because `$` in a Perl-style
    // pattern also matches just before a final newline.
    for (const char* bad :
         {"", "5.", ".5", "5..3", "5.03.26 ", " 5", "5/../x", "5.03;rm", "5.03&x", "\"5\"", "v5", "5.03.26\n", "5\n\n"})
        EXPECT_FALSE(ReleaseUtils::isVersionText(QString::fromLatin1(bad))) << bad;
    // The tests below choose their announced versions relative to this one: 5.04.01 is newer and
    // 5.02.00 older. A change of version has to keep them different.
    EXPECT_EQ(kAppVersion(), QStringLiteral("5.03.26"));
}

class ReleaseTest : public ShellTest
{
protected:
    // The overrides must be in place before a test calls start(), which is why the tests call it
    // themselves after announce().
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(workDir.isValid());
        // Qt takes its temporary folder from TMPDIR on Unix, so temporary files land where
        // installerFilesLeft() looks. The folder itself is created on the next line.
        tmp = std::make_unique<ScopedEnv>("TMPDIR", workDir.filePath(QStringLiteral("tmp")).toUtf8());
        QDir(workDir.path()).mkpath(QStringLiteral("tmp"));
        logPath = workDir.filePath(QStringLiteral("installer.log"));
        // The installer script inherits this variable and writes its arguments to the file it
        // names.
        log = std::make_unique<ScopedEnv>("HALIX_TEST_INSTALLER_LOG", logPath.toUtf8());
        key = std::make_unique<ScopedEnv>("HALIX_PUBLISHER_KEY", publisher.publicPem());
    }

    // The release announces `version`; its installer (a script that writes its arguments to
    // the log) is served with a signature of `signedContent`.
    void announce(const QString& version, const QByteArray& signedContent)
    {
        server.setKeyValue(kVersion, version);
        const QString name = ReleaseUtils::installerFileName(version);
        setProvisioningFile(server, name, kInstaller);
        // The signature is served under the installer's name plus ".sig". Passing kInstaller as
        // signedContent gives a matching pair; other bytes give a valid signature of the wrong
        // file.
        setProvisioningFile(server, name + QStringLiteral(".sig"), publisher.sign(signedContent));
    }
    QStringList installerFilesLeft() const
    {
        QStringList left;
        QDirIterator it(workDir.filePath(QStringLiteral("tmp")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            left.append(it.next());
        return left;
    }
    // One entry per argument. A log that does not exist yet gives an empty list, so waitUntil can
    // poll this before the script has run.
    QStringList loggedArguments() const
    {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // printf repeats its format for each argument, which gives one line apiece. The log exists
    // only if the script ran, so its absence is the proof that nothing was started.
    const QByteArray kInstaller = QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HALIX_TEST_INSTALLER_LOG\"\n");
    // Declared before the environment overrides, so it is destroyed after them and the folder
    // outlives the variables that name it.
    QTemporaryDir workDir{QDir::currentPath() + QStringLiteral("/release-test-XXXXXX")};
    QString logPath;
    TestKey publisher;
    std::unique_ptr<ScopedEnv> tmp;
    std::unique_ptr<ScopedEnv> log;
    std::unique_ptr<ScopedEnv> key;
};

TEST_F(ReleaseTest, AnotherVersionShowsTheUpdatePageAndRunsTheSignedInstallerWithItsArguments)
{
    announce(QStringLiteral("5.04.01"), kInstaller);
    start();
    EXPECT_TRUE(app->isUpdating());
    EXPECT_EQ(shownPageId(), QStringLiteral("update"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(logPath); }));
    // The shell creates the log before printf fills it, so the file's existence alone is too early
    // a moment to compare the arguments.
    ASSERT_TRUE(waitUntil([&] { return loggedArguments().size() == 6; }));
    EXPECT_EQ(loggedArguments(), ReleaseUtils::installerArguments());
    // The braces, the colon and the single backslash have to arrive unchanged, within one
    // argument.
    EXPECT_EQ(loggedArguments().last(), QStringLiteral("/dir=expand:{autopf}\\Halix"));
    EXPECT_TRUE(
        server.lastRequestTo(FakeOperator::provisioningPath(QStringLiteral("getFile/halix_setup-5.04.01.exe"))));
    EXPECT_TRUE(console.contains(QStringLiteral("Dernière version : 5.04.01")));
}

TEST_F(ReleaseTest, AnOlderVersionUpdatesToo)
{
    // 5.02.00 is below the running 5.03.26: the update is triggered by a difference, not by a
    // higher number.
    announce(QStringLiteral("5.02.00"), kInstaller);
    start();
    EXPECT_TRUE(app->isUpdating());
    ASSERT_TRUE(waitUntil([&] { return loggedArguments().size() == 6; }));
}

TEST_F(ReleaseTest, ATamperedInstallerIsDeletedWithoutRunning)
{
    announce(QStringLiteral("5.04.01"), QByteArray("#!/bin/sh\nexit 0\n")); // signature of other bytes
    start();
    // The refusal message marks the end of the check. Looking for the log or leftover files
    // earlier would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return console.contains(QStringLiteral("Installateur refusé")); }));
    processEvents();
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(installerFilesLeft().isEmpty()) << installerFilesLeft().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(shownPageId(), QStringLiteral("update")); // the update page stays
}

TEST_F(ReleaseTest, WithoutAPublisherKeyNothingRuns)
{
    key.reset();
    const ScopedEnv noKey("HALIX_PUBLISHER_KEY", QByteArray());
    // The signature matches the installer here, so the refusal can only come from the key.
    announce(QStringLiteral("5.04.01"), kInstaller);
    start();
    ASSERT_TRUE(waitUntil([&] { return console.contains(QStringLiteral("Installateur refusé")); }));
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(installerFilesLeft().isEmpty());
}

TEST_F(ReleaseTest, WithoutASignatureNothingRuns)
{
    // announce() would serve a signature as well, so the version and the installer are set up by
    // hand.
    server.setKeyValue(kVersion, QStringLiteral("5.04.01"));
    setProvisioningFile(server, ReleaseUtils::installerFileName(QStringLiteral("5.04.01")), kInstaller);
    start();
    ASSERT_TRUE(waitUntil([&] { return console.contains(QStringLiteral("mise à jour")); }));
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(installerFilesLeft().isEmpty());
}

class BadReleaseValueTest : public ShellTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(BadReleaseValueTest, NeitherUpdatesNorSignsIn)
{
    // With a valid version this stored domain would be filled into the sign-in page. The empty
    // domain checked at the end therefore shows that the start stopped at the bad value.
    storage.store->values.insert(QStringLiteral("companyDomain"), QString::fromLatin1(sample::kDomain));
    server.setKeyValue(kVersion, QString::fromUtf8(GetParam()));
    start();
    EXPECT_FALSE(app->isUpdating());
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    EXPECT_EQ(console.lines().filter(QStringLiteral("Erreur lors de la récupération de la version : ")).size(), 1);
    EXPECT_FALSE(container.get(loginPageControllerProvider).get().domain);
}

// The padded and quoted forms of the running version must not be trimmed into a match, and
// "5.04&x" must not be accepted for its valid beginning.
INSTANTIATE_TEST_SUITE_P(Cases, BadReleaseValueTest,
                         testing::Values("5.03.26 ", "5 03 26", "\"5.03.26\"", "5.04&x", "../5.04", "5/04", ""));

TEST_F(ShellTest, ANumericReleaseValueNeitherUpdatesNorSignsIn)
{
    // The value is a JSON number. Turned into text it could pass as a version, so its type has to
    // be checked too.
    server.provisioningRoute("GET", QStringLiteral("getkeyvalue/{key}"), [](FakeOperator&, const FakeRequest&) {
        return FakeResponse::json(json::Json{{"value", 5.04}});
    });
    start();
    EXPECT_FALSE(app->isUpdating());
    EXPECT_TRUE(console.contains(QStringLiteral("Erreur lors de la récupération de la version : ")));
}

TEST_F(ShellTest, AnUnreachableReleaseServiceLeavesTheSignInPage)
{
    server.respond("GET", FakeOperator::provisioningPath(QStringLiteral("getkeyvalue/version_windows")),
                   FakeResponse::error(500, QStringLiteral("down")));
    start();
    EXPECT_FALSE(app->isUpdating());
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    EXPECT_TRUE(notifications.keys().isEmpty());
}

TEST_F(ShellTest, SameVersionWithAStoredDomainOnlyFillsTheDomain)
{
    storage.store->values.insert(QStringLiteral("companyDomain"), QString::fromLatin1(sample::kDomain));
    start();
    EXPECT_EQ(container.get(loginPageControllerProvider).get().domain, QString::fromLatin1(sample::kDomain));
    EXPECT_EQ(find<QWidget>(QStringLiteral("domainField"))->findChild<QLineEdit*>()->text(),
              QString::fromLatin1(sample::kDomain));
    // Gives a refresh that is still queued the chance to reach the server before its absence is
    // checked.
    processEvents();
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/refreshToken"))).isEmpty());
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    EXPECT_TRUE(console.contains(QStringLiteral("Version actuelle : 5.03.26")));
}

TEST_F(ShellTest, TypedDomainIsKeptWhenTheReleaseCheckAnswers)
{
    storage.store->values.insert(QStringLiteral("companyDomain"), QString::fromLatin1(sample::kDomain));
    // The late answer leaves time to type before the stored domain could be filled in.
    server.delay("GET", FakeOperator::provisioningPath(QStringLiteral("getkeyvalue/version_windows")), 300);
    start(false);
    LoginData typed;
    typed.domain = QStringLiteral("typed.example");
    typed.user = QStringLiteral("someone");
    container.get(loginPageControllerProvider).set(typed);
    ASSERT_TRUE(waitUntil([&] { return app->isReleaseCheckDone(); }));
    // Compares the whole LoginData, so the typed user must survive as well as the domain.
    EXPECT_EQ(container.get(loginPageControllerProvider).get(), typed);
}

// A stored token set for the sample site.
QString storedSiteTokens(FakeOperator& server)
{
    // The tokens are issued by the fake server so that it accepts them in a refresh. The type 4
    // given here is repeated in the preferences below.
    const auto set = server.issueTokens(FakeSession{4, QString::fromLatin1(sample::kSiteSandbox), false});
    LoginPreferences preferences;
    preferences.token = set.token;
    preferences.refreshToken = set.refreshToken;
    preferences.tokenType = 4;
    preferences.isClient = false;
    return QString::fromStdString(preferences.toJson().dump());
}

TEST_F(ShellTest, SameVersionWithDomainAndTokenSetSignsInByItself)
{
    storage.store->values.insert(QStringLiteral("companyDomain"), QString::fromLatin1(sample::kDomain));
    storage.store->values.insert(QStringLiteral("login_preferences"), storedSiteTokens(server));
    start();
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kSiteHomePageId; }));
    // Exactly one refresh: the automatic sign-in must not renew the stored set twice.
    EXPECT_EQ(server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/refreshToken"))).size(), 1);
}

TEST_F(ShellTest, ATokenSetWithoutAStoredDomainDoesNotSignIn)
{
    storage.store->values.insert(QStringLiteral("login_preferences"), storedSiteTokens(server));
    start();
    processEvents();
    EXPECT_EQ(shownPageId(), pages::kLoginPageId);
    EXPECT_TRUE(server.requestsTo(FakeOperator::apiPath(QStringLiteral("public/refreshToken"))).isEmpty());
}

// The installer on disk is checked against the verified bytes when it is opened to run: a
// file put in its place after the download does not run, and nothing already at its path
// (a file, a link) is written through.
TEST_F(ReleaseTest, AnInstallerSwappedAfterDownloadDoesNotRun)
{
    const QString folder = workDir.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/halix_setup-5.04.01.exe");
    // Writes to the same log as the real installer, so a run of the swapped file would show up
    // there.
    const QByteArray evil = QByteArray("#!/bin/sh\necho evil > \"$HALIX_TEST_INSTALLER_LOG\"\n");

    struct Swap
    {
        const char* name;
        std::function<void(const QString& path)> swap;
        bool runs;
    };
    const Swap swaps[] = {
        {"untouched", [](const QString&) {}, true},
        {"replaced_by_another_file",
         [&](const QString& p) {
             // writeInstaller leaves the file without owner write permission, so it is removed and
             // created anew instead of being opened for writing.
             QFile::remove(p);
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(evil);
             f.close();
             // Made executable so that a missing permission cannot be what stops it from running.
             QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
         },
         false},
        {"replaced_by_a_link",
         [&](const QString& p) {
             const QString other = p + QStringLiteral(".other");
             QFile f(other);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The link leads to the genuine bytes, so it has to be refused for being a link and
             // not for its content.
             f.write(kInstaller);
             f.close();
             QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             QFile::remove(p);
             ASSERT_TRUE(QFile::link(other, p));
         },
         false},
    };
    for (const Swap& s : swaps) {
        SCOPED_TRACE(s.name);
        // A log left by the previous round would be taken for a run in this one, and
        // writeInstaller refuses a path that is already occupied.
        QFile::remove(logPath);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".other"));
        ASSERT_EQ(ReleaseUtils::writeInstaller(path, kInstaller), std::nullopt);
        EXPECT_EQ(QFileInfo(path).permissions() &
                      (QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions());
        s.swap(path);
        // The log is read right afterwards without waiting, so the task may only finish once the
        // script has.
        const bool ran = runTask(ReleaseUtils::runVerifiedInstaller(path, kInstaller));
        EXPECT_EQ(ran, s.runs);
        if (s.runs) {
            EXPECT_EQ(loggedArguments(), ReleaseUtils::installerArguments());
        } else {
            EXPECT_FALSE(QFile::exists(logPath)) << loggedArguments().join(' ').toStdString();
            EXPECT_TRUE(console.contains(QStringLiteral("Installateur refusé")));
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // something already at the path is neither followed nor overwritten
    QFile::remove(path);
    const QString target = folder + QStringLiteral("/target");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("kept");
    t.close();
    ASSERT_TRUE(QFile::link(target, path));
    // Here a value means an error. The unchanged "kept" below shows that the target was not even
    // truncated through the link.
    EXPECT_NE(ReleaseUtils::writeInstaller(path, kInstaller), std::nullopt);
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("kept"));
}

} // namespace
} // namespace halix::test
