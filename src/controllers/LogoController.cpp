/*
 * Keeps the company logo as the holder's value and a Base64 copy of it in the preferences. The
 * first value comes from that stored copy; later ones come from a download with a token or from an
 * accepted upload. Both of these write the preference first and then set the value, so the next
 * build starts from the same image. A file chosen by path is read and then takes the same route as
 * an upload of bytes.
 */
#include "controllers/LogoController.h"

#include "utils/ApiUtils.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/PreferencesUtils.h"

#include <QFileInfo>
#include <QPointer>

#include <stdexcept>

namespace halix {

QCoro::Task<CompanyLogo> LogoController::build()
{
    co_return co_await initImage();
}

QCoro::Task<CompanyLogo> LogoController::initImage()
{
    const auto stored = co_await PreferencesUtils::getPreference(PreferenceKeys::companyLogo);
    if (!stored)
        co_return CompanyLogo{};
    // Strict decoding: a damaged entry gives an empty logo instead of garbage bytes. "TWFu"
    // decodes to three bytes, while "TW?u" is refused.
    auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return CompanyLogo{};
    co_return CompanyLogo{*decoded};
}

QCoro::Task<> LogoController::setCompanyLogo(QString token)
{
    auto service = api();
    // Taken before the first co_await, because the holder may be destroyed while the coroutine is
    // suspended; the expiry test below must pass before a member is touched.
    state::LifetimeGuard::Watch alive = m_lifetime.watch();
    const QByteArray bytes = co_await service->fetchLogo(std::move(token));
    co_await PreferencesUtils::addPreference(PreferenceKeys::companyLogo, QString::fromLatin1(bytes.toBase64()));
    if (!alive.expired())
        updateState(bytes);
}

void LogoController::updateState(QByteArray image)
{
    setValue(CompanyLogo{std::move(image)});
}

QCoro::Task<bool> LogoController::uploadLogo(QByteArray png, QString fileName)
{
    state::LifetimeGuard::Watch alive = m_lifetime.watch();
    const QPointer<state::Container> root = container();
    std::optional<LogoUploadReply> reply;
    QString failure;
    try {
        // Calling api() inside the try turns a missing service into a reported failure too. The
        // bytes are passed without a move because they are stored after the reply.
        reply = co_await api()->uploadLogo(png, std::move(fileName));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!reply) {
        Console::write(QStringLiteral("Preferences - Edit Image error ") + failure);
        if (root)
            NotificationUtils::displayError(*root);
        co_return false;
    }
    // Only status 200 replaces the logo; another status, even 204, is reported as an error and
    // leaves the stored copy and the value as they were.
    if (reply->status == 200) {
        co_await PreferencesUtils::addPreference(PreferenceKeys::companyLogo, QString::fromLatin1(png.toBase64()));
        if (!alive.expired())
            updateState(png);
        if (root)
            NotificationUtils::displaySuccess(*root);
        co_return true;
    }
    Console::write(QStringLiteral("Preferences - Edit Image error : ") + QString::number(reply->status) +
                   QStringLiteral(" - ") + reply->reason);
    // The error text only adds detail to the console, so failing to read it must not prevent the
    // notification below.
    try {
        auto reading = ApiUtils::replyValue(reply->body, QStringLiteral("error"));
        if (const std::optional<ReplyValue> error = co_await std::move(reading))
            Console::write(error->text);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("Preferences - Edit Image error ") + QString::fromUtf8(e.what()));
    }
    if (root)
        NotificationUtils::displayError(*root);
    co_return false;
}

QCoro::Task<bool> LogoController::uploadLogoFile(QString path)
{
    const QPointer<state::Container> root = container();
    ChosenFileUtils::Contents chosen;
    try {
        auto reading = ChosenFileUtils::read(path, ChosenFilePurpose::logo);
        chosen = co_await std::move(reading);
    } catch (const ChosenFileError& refused) {
        Console::write(QStringLiteral("Preferences - Edit Image error ") + QString::fromUtf8(refused.what()));
        if (root)
            NotificationUtils::displayError(*root, refused.key(), refused.values());
        co_return false;
    }
    // Only the last part of the path is sent as the name: "/tmp/a/logo.png" gives "logo.png".
    co_return co_await uploadLogo(std::move(chosen.bytes), QFileInfo(path).fileName());
}

// Shared ownership keeps the service alive across a caller's co_await. Throws when there is no
// container or no service, so callers never get null.
std::shared_ptr<LogoApi> LogoController::api() const
{
    std::shared_ptr<LogoApi> service;
    if (container())
        service = container()->get(logoApiProvider).get();
    if (!service)
        throw std::runtime_error("LogoController: no logo service installed");
    return service;
}

} // namespace halix
