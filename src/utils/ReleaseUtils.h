#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace halix {

// The console's own version; releases are compared with it as texts.
QString kAppVersion();
// The release key of the provisioning service.
inline const QString kVersion = QStringLiteral("version_windows");

// Release check and installer download from the maker's provisioning service.
class ReleaseUtils
{
public:
    // One or more groups of digits separated by single dots ("5.03.26").
    static bool isVersionText(const QString& value);
    // "halix_setup-" + version + ".exe".
    static QString installerFileName(const QString& version);
    // The installer's silent-install command line, in order.
    static QStringList installerArguments();

    // The service address: the deployment setting HALIX_PROVISIONING_URL (http only for a
    // loopback host). Throws std::runtime_error when it is missing or not acceptable.
    static QUrl provisioningUrl();
    // The publisher's Ed25519 public key (PEM): the deployment setting HALIX_PUBLISHER_KEY.
    static std::optional<QByteArray> publisherKey();

    // The release check: GET <service>/getkeyvalue/version_windows, its "value" when it is a
    // version text. Throws otherwise (the REST client's failures pass through).
    static QCoro::Task<QString> fetchLatestVersion();

    // Checks a detached Ed25519 signature (64 raw bytes) of `data` with a PEM public key.
    // Nothing when it holds, else what is wrong.
    static std::optional<QString> verifySignature(const QByteArray& data, const QByteArray& signature,
                                                  const QByteArray& publicKeyPem);

    // Downloads the installer of `version` and its signature into memory, verifies it with
    // the publisher's key, and only then writes it into a private temporary folder and runs
    // it directly (no shell) with the installer arguments, waiting until it ends. Bytes that
    // fail the check are never written. Failures are written to the console; true when the
    // installer ran.
    static QCoro::Task<bool> triggerUpdate(QString version);

    // Creates `path` with `bytes`, owner read and execute only. Fails when anything (a file, a
    // link) is already there: nothing is followed or overwritten. Nothing when written, else
    // what went wrong.
    static std::optional<QString> writeInstaller(const QString& path, const QByteArray& bytes);
    // Runs the installer at `path` with the installer arguments when its content is exactly
    // `verified`; the file is opened once, checked, and that open file is what runs, so a file
    // put in its place meanwhile does not. Failures are written to the console; true when it ran.
    static QCoro::Task<bool> runVerifiedInstaller(QString path, QByteArray verified);
};

} // namespace halix
