/*
 * Asks the provisioning service for the latest version, and fetches, verifies and runs its
 * installer. In triggerUpdate the version gives the file name, the installer and its signature are
 * downloaded into memory, verifySignature checks them, writeInstaller puts the bytes on disk and
 * runVerifiedInstaller compares the file with them before starting it. Each step runs only if the
 * one before succeeded, and the bytes in memory stay the reference throughout. triggerUpdate
 * reports these failures on the console and gives false, whereas fetchLatestVersion throws.
 */
#include "utils/ReleaseUtils.h"

#include "utils/ApiUtils.h"
#include "utils/Console.h"

#include <QCoroProcess>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace halix {

namespace {

// This deleter and the two after it let verifySignature return early at any check while the
// OpenSSL objects made so far are still freed.
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Appends to the base path instead of resolving against it, which would replace its last segment:
// "/api" and "/api/" both give "/api/getFile/x" for "getFile/x".
QUrl below(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = url.path();
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    url.setPath(basePath + path);
    return url;
}

QString describe(const std::exception& e)
{
    if (auto api = dynamic_cast<const ApiError*>(&e))
        return api->text();
    return QString::fromUtf8(e.what());
}

// An open file descriptor, closed when it goes.
struct Descriptor
{
    // Owned by one object at a time: a copy would close the same number twice, perhaps after it
    // was given to another file.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// 536,870,912 bytes. The installer is held whole in memory until it is verified, so this also
// bounds that memory.
constexpr qint64 kMaxInstallerBytes = 512ll * 1024 * 1024;
constexpr qint64 kMaxSignatureBytes = 4096;

// The address is taken by value: a coroutine keeps its parameters across suspension, but a
// reference to the caller's temporary could dangle.
QCoro::Task<QByteArray> download(QUrl url, qint64 maxBytes)
{
    GetOptions options;
    options.responseType = APIResponseType::bytes;
    options.url = url;
    options.maxBytes = maxBytes;
    const ApiResponse response = co_await ApiUtils::get(QString(), QString(), options);
    co_return response.bytes();
}

} // namespace

QString kAppVersion()
{
    // QStringLiteral needs a literal, so the build must define HALIX_VERSION as quoted text.
    return QStringLiteral(HALIX_VERSION);
}

bool ReleaseUtils::isVersionText(const QString& value)
{
    // Lets no slash through, so the file name made from a version stays a single path segment, in
    // the address and in the temporary folder.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return pattern.match(value).hasMatch();
}

QString ReleaseUtils::installerFileName(const QString& version)
{
    return QStringLiteral("halix_setup-") + version + QStringLiteral(".exe");
}

QStringList ReleaseUtils::installerArguments()
{
    return {QStringLiteral("/SP-"),
            QStringLiteral("/silent"),
            QStringLiteral("/verysilent"),
            QStringLiteral("/closeapplications"),
            QStringLiteral("/restartapplications"),
            QStringLiteral("/dir=expand:{autopf}\\Halix")};
}

QUrl ReleaseUtils::provisioningUrl()
{
    const QString setting = qEnvironmentVariable("HALIX_PROVISIONING_URL").trimmed();
    if (setting.isEmpty())
        throw std::runtime_error("HALIX_PROVISIONING_URL is not set");
    const QUrl url(setting, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw std::runtime_error("HALIX_PROVISIONING_URL is not a valid address");
    if (url.scheme() == QLatin1String("https"))
        return url;
    // Nothing is resolved here: a host name gives a null address, so apart from "localhost" only a
    // literal loopback IP address counts.
    const QHostAddress host(url.host());
    const bool loopback = url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
    if (url.scheme() == QLatin1String("http") && loopback)
        return url;
    throw std::runtime_error("HALIX_PROVISIONING_URL must use https (http only for a loopback host)");
}

std::optional<QByteArray> ReleaseUtils::publisherKey()
{
    const QByteArray key = qgetenv("HALIX_PUBLISHER_KEY").trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // A setting that is missing, empty or only white space gives no key, and triggerUpdate then
    // refuses the installer.
    return key;
}

QCoro::Task<QString> ReleaseUtils::fetchLatestVersion()
{
    const QUrl url = below(provisioningUrl(), QStringLiteral("getkeyvalue/") + kVersion);
    GetOptions options;
    options.url = url;
    const ApiResponse response = co_await ApiUtils::get(QString(), QString(), options);
    const json::Json& answer = response.json();
    const auto value = answer.find("value");
    // The value has to be a JSON text: as a number, 5.10 would come out as 5.1, a different
    // version text.
    if (value == answer.end() || !value->is_string())
        throw std::runtime_error("the answer has no text \"value\"");
    const QString version = json::toQString(value->get<std::string>());
    if (!isVersionText(version))
        throw std::runtime_error("\"value\" is not a version text");
    co_return version;
}

std::optional<QString> ReleaseUtils::verifySignature(const QByteArray& data, const QByteArray& signature,
                                                     const QByteArray& publicKeyPem)
{
    // The BIO reads the caller's bytes in place without copying them, so publicKeyPem must outlive
    // it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    if (!bio)
        return QStringLiteral("cannot read the publisher key");
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return QStringLiteral("the publisher key is not a PEM public key");
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return QStringLiteral("the publisher key is not an Ed25519 key");
    // Raw bytes are expected: the same signature in base64 would be 88 characters long and be
    // refused here.
    if (signature.size() != 64)
        return QStringLiteral("the signature is not an Ed25519 signature");
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing. For the same reason the
    // data goes to EVP_DigestVerify in one call, not in pieces.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QStringLiteral("cannot start the verification");
    const int verdict = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                         size_t(signature.size()),
                                         reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    // OpenSSL gives 1 for a match, 0 for a mismatch and possibly a negative value for an error.
    // Testing for anything but 1 refuses both of the others.
    if (verdict != 1)
        return QStringLiteral("the signature does not match");
    return std::nullopt;
}

QCoro::Task<bool> ReleaseUtils::triggerUpdate(QString version)
{
    if (!isVersionText(version)) {
        Console::write(QStringLiteral("Mise à jour refusée : version invalide"));
        co_return false;
    }
    const QString fileName = installerFileName(version);

    QByteArray installer;
    QByteArray signature;
    try {
        // Inside the try because provisioningUrl throws when the setting is missing or refused;
        // that is then reported like a failed download.
        const QUrl base = provisioningUrl();
        installer = co_await download(below(base, QStringLiteral("getFile/") + fileName), kMaxInstallerBytes);
        signature = co_await download(below(base, QStringLiteral("getFile/") + fileName + QStringLiteral(".sig")),
                                      kMaxSignatureBytes);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Erreur lors du téléchargement de la mise à jour : ") + describe(e));
        co_return false;
    }

    // Without a key the outcome is a refusal text, not a skipped check.
    const std::optional<QByteArray> key = publisherKey();
    const std::optional<QString> refused = key ? verifySignature(installer, signature, *key)
                                               : std::optional(QStringLiteral("no publisher key is configured"));
    if (refused) {
        Console::write(QStringLiteral("Installateur refusé : ") + *refused);
        co_return false;
    }

    QTemporaryDir folder; // private to this user (mode 0700), removed afterwards
    if (!folder.isValid()) {
        Console::write(QStringLiteral("Erreur lors de la mise à jour : ") + folder.errorString());
        co_return false;
    }
    const QString path = folder.filePath(fileName);
    if (const auto failed = writeInstaller(path, installer)) {
        Console::write(QStringLiteral("Erreur lors de la mise à jour : ") + *failed);
        co_return false;
    }
    co_return co_await runVerifiedInstaller(path, installer);
}

std::optional<QString> ReleaseUtils::writeInstaller(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes an existing name, even a link, an error. O_CLOEXEC keeps other programs from
    // inheriting the writable descriptor, and it is closed on return, because Linux refuses to run
    // a file still open for writing.
    Descriptor file{::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRWXU)};
    if (file.fd < 0)
        return QStringLiteral("cannot create the installer: ") + QString::fromLocal8Bit(std::strerror(errno));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::unlink(native.constData());
            return QStringLiteral("cannot write the installer");
        }
        // A write may take only part: if 60 of 100 bytes go out, the next turn starts at offset 60
        // with 40 left.
        written += n;
    }
    // Takes the owner's write permission away once the content is complete. fsync brings out write
    // errors the system had put off, and the file is removed on failure so that no partial
    // installer stays.
    if (::fchmod(file.fd, S_IRUSR | S_IXUSR) != 0 || ::fsync(file.fd) != 0) {
        ::unlink(native.constData());
        return QStringLiteral("cannot write the installer");
    }
    return std::nullopt;
}

QCoro::Task<bool> ReleaseUtils::runVerifiedInstaller(QString path, QByteArray verified)
{
    // Opened without close-on-exec: the program runs from this very file.
    Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW)};
    QByteArray content;
    if (file.fd >= 0) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            content.append(buffer, qsizetype(n));
            // One byte too many already settles the comparison, so a much larger file is not read
            // to its end.
            if (content.size() > verified.size())
                break;
        }
    }
    if (file.fd < 0 || content != verified) {
        Console::write(QStringLiteral("Installateur refusé : the file is not the one verified"));
        co_return false;
    }
    // This entry leads to the open file itself, so the path is not looked up again. The number is
    // this process's, not the child's, so `file` must stay open until the program has started.
    const QString opened = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(file.fd);
    QProcess process;
    process.setProgram(QFile::exists(opened) ? opened : path);
    process.setArguments(installerArguments());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    auto running = qCoro(process);
    const bool started = co_await running.start();
    if (!started) {
        Console::write(QStringLiteral("Erreur lors du lancement de l'installateur : ") + process.errorString());
        co_return false;
    }
    // Waits without a time limit: destroying the QProcess would kill a running installer, and
    // triggerUpdate removes the temporary folder once this task ends. The exit code is not read,
    // so true means it ran, not that it succeeded.
    co_await running.waitForFinished(-1);
    co_return true;
}

} // namespace halix
