/*
 * Edits the device list of the site document and runs the phone provisioning requests. List
 * changes work on a copy and end in one new document, written by the section's `updateState` or,
 * when users may change too, straight to the store. Both kinds of request pass through `send`,
 * whose exceptions the public coroutines turn into a console line and an error notification.
 * `confirmZeroTouch` wraps `zeroTouch` in a dialog whose button starts it.
 */
#include "controllers/site/devices/DevicesController.h"
#include "controllers/SessionApi.h"

#include "controllers/LoginController.h"
#include "controllers/site/devices/DevicesRefreshController.h"
#include "i18n/Translation.h"
#include "utils/ApiUtils.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/PasswordUtils.h"

#include <QPointer>
#include <QSet>

namespace halix {

using namespace models;

DevicesController::DevicesController(state::Container& container) : SectionController(container), m_root(container) {}

bool DevicesController::updateState(QList<Device> devices)
{
    return SectionController::updateState(Devices{std::move(devices)});
}

qint64 DevicesController::firstFreeSipNumber(const QList<Device>& devices, const QString& context)
{
    QSet<QString> taken;
    for (const Device& device : devices)
        taken.insert(device.sip);
    const QString tail = context + QLatin1Char('_');
    // A number must be free under all three prefixes. In context `site`, a list with SIP_site_1
    // and SIPS_site_2 gives 3, as each of them blocks its number for the other prefixes too.
    qint64 n = 1;
    for (;; ++n) {
        const QString number = tail + QString::number(n);
        if (!taken.contains(QStringLiteral("SIP_") + number) && !taken.contains(QStringLiteral("SIPS_") + number) &&
            !taken.contains(QStringLiteral("SIPM_") + number))
            return n;
    }
}

qint64 DevicesController::firstFreeDeviceNumber(const QList<Device>& devices)
{
    QSet<QString> taken;
    for (const Device& device : devices)
        taken.insert(device.name);
    // Takes the lowest gap: Device1 and Device3 give 2. This count runs apart from the SIP number,
    // so the two can differ within one device.
    qint64 m = 1;
    while (taken.contains(QStringLiteral("Device") + QString::number(m)))
        ++m;
    return m;
}

Device DevicesController::addNewDevice()
{
    const QList<Device>& list = devices();
    const auto doc = document();
    const QString context = doc ? doc->context : QString();

    Device device;
    device.name = QStringLiteral("Device") + QString::number(firstFreeDeviceNumber(list));
    device.sip =
        QStringLiteral("SIP_") + context + QLatin1Char('_') + QString::number(firstFreeSipNumber(list, context));
    // The translated text is stored, not its key, so the label keeps the language in use at
    // creation.
    device.label = getTranslation(QStringLiteral("devices.new"));
    device.password = PasswordUtils::generatePassword(11);
    device.activated = true;
    device.connectionType = QStringLiteral("Remote");
    device.transport = QStringLiteral("udp");
    device.dtmf = getDTMFModeValue(DTMFMode::RFC2833);
    device.nat = true;
    device.video = false;
    device.canReinvite = true;
    device.rtpCypher = false;
    device.useDHCP = true;
    device.portBorne = 1;
    device.isHotel = false;
    device.customMac = false;
    device.msisdn = QString();

    QList<Device> next = list;
    next.append(device);
    updateState(std::move(next));
    return device;
}

void DevicesController::deleteDevice(const Device& device)
{
    const auto doc = document();
    if (!doc)
        return;
    // Both sections are changed in this copy and written together, so no observer of the store
    // sees a user still holding a phone that is already gone.
    AccountConfig next = *doc;

    const auto holds = [&](const User& user) { return user.telRes.contains(device.name); };
    // The user list is rebuilt only if some user holds the name; otherwise every record would be
    // copied for nothing.
    if (std::any_of(doc->users.allUsers.begin(), doc->users.allUsers.end(), holds)) {
        QList<User> users;
        for (const User& user : doc->users.allUsers)
            users.append(json::copyWith(user, [&](User& copy) { copy.telRes.removeAll(device.name); }));
        next.users.allUsers = users;
    }
    const QList<Device>& list = doc->devices.allDevices;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].name == device.name) {
            QList<Device> devices = list;
            devices.removeAt(i);
            next.devices.allDevices = devices;
            break;
        }
    // Neither a device nor a user had the name, so there is nothing to write and no observer is
    // woken.
    if (next == *doc)
        return;
    m_root.get(accountConfigControllerProvider).setValue(std::make_shared<const AccountConfig>(std::move(next)));
}

std::optional<Device> DevicesController::device(const QString& name) const
{
    for (const Device& device : devices())
        if (device.name == name)
            return device;
    return std::nullopt;
}

void DevicesController::toggleDevice(const QString& name)
{
    QList<Device> list = devices();
    // Reading through `as_const` keeps the implicitly shared list from being detached, and so
    // copied, during the search; only the write to a found device needs a list of its own.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (std::as_const(list)[i].name == name) {
            list[i].activated = !list[i].activated;
            m_root.get(devicesRefreshControllerProvider).toggle();
            updateState(std::move(list));
            return;
        }
}

QString DevicesController::zeroTouchMethod(ZeroTouchCall call)
{
    switch (call) {
    case ZeroTouchCall::RegisterPhone:
    case ZeroTouchCall::RegisterAllPhones:
        return QStringLiteral("post");
    case ZeroTouchCall::UnregisterPhone:
    case ZeroTouchCall::UnregisterAllPhones:
        return QStringLiteral("delete");
    }
    return {};
}

QString DevicesController::zeroTouchPath(ZeroTouchCall call, const QString& sip)
{
    // Encoding turns a slash into %2F, so the value cannot split into further path segments. The
    // two calls for all phones leave it out.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(sip));
    switch (call) {
    case ZeroTouchCall::RegisterPhone:
        return QStringLiteral("pbx/registerPhoneZTP/") + segment;
    case ZeroTouchCall::UnregisterPhone:
        return QStringLiteral("pbx/unregisterPhoneZTP/") + segment;
    case ZeroTouchCall::RegisterAllPhones:
        return QStringLiteral("pbx/registerPhonesZTP");
    case ZeroTouchCall::UnregisterAllPhones:
        return QStringLiteral("pbx/unregisterPhonesZTP");
    }
    return {};
}

ActionPrompt DevicesController::zeroTouchPrompt(ZeroTouchCall call)
{
    // Removals carry their own colour, 0xC8D63031: alpha C8, red D6, green 30, blue 31, a slightly
    // transparent red. Registrations pass 0 and keep the dialog's default.
    const QString message = QStringLiteral("shared.confirm_action");
    switch (call) {
    case ZeroTouchCall::RegisterPhone:
        return {QStringLiteral("check"), QStringLiteral("devices.register_rps"), message, 0};
    case ZeroTouchCall::UnregisterPhone:
        return {QStringLiteral("trash"), QStringLiteral("devices.remove_rps"), message, 0xC8D63031};
    case ZeroTouchCall::RegisterAllPhones:
        return {QStringLiteral("check"), QStringLiteral("devices.register_rps_all"), message, 0};
    case ZeroTouchCall::UnregisterAllPhones:
        return {QStringLiteral("delete"), QStringLiteral("devices.remove_rps_all"), message, 0xC8D63031};
    }
    return {};
}

// Reads the token at the time of the call. A missing session throws before any request is made, so
// callers handle it in the same `catch` as a failed request.
QCoro::Task<> DevicesController::send(QString method, QString path)
{
    const auto site = m_root.get(loginControllerProvider).siteState();
    if (!site)
        throw ApiError(QStringLiteral("DevicesController error - no site session"));
    Headers headers = ApiUtils::getAuthorizationHeader(site->token);
    // The headers and the try flag come in as arguments, so a repeat after a token refresh can
    // carry other headers than the first attempt. Method and path are captured by copy, which
    // keeps them valid whenever the attempt runs.
    const auto call = [method, path](QString domain, Headers sent, bool firstTry) {
        return ApiUtils::sendRequest(std::move(domain), method, path, firstTry, std::move(sent), APIResponseType::map,
                                     std::nullopt, std::nullopt);
    };
    auto request = SessionApi::callWithRefresh(m_root, call, headers);
    co_await std::move(request);
}

QCoro::Task<> DevicesController::reloadDeviceConfig(Device device)
{
    // The container can be destroyed while the request is running. The guarded pointer then reads
    // null and the notification is left out; for the same reason the code after the wait uses
    // `root` and not `m_root`.
    const QPointer<state::Container> root = &m_root;
    try {
        const QString path =
            QStringLiteral("pbx/reloadPhoneConfig/") + QString::fromLatin1(QUrl::toPercentEncoding(device.sip));
        auto request = send(QStringLiteral("post"), path);
        co_await std::move(request);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DevicesController.reloadDeviceConfig error : ") + QString::fromUtf8(e.what()));
        if (root)
            NotificationUtils::displayError(*root);
        co_return;
    }
    if (root)
        NotificationUtils::displaySuccess(*root);
}

QCoro::Task<bool> DevicesController::zeroTouch(ZeroTouchCall call, QString sip)
{
    const QPointer<state::Container> root = &m_root;
    try {
        auto request = send(zeroTouchMethod(call), zeroTouchPath(call, sip));
        co_await std::move(request);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("DevicesController.zeroTouch error : ") + QString::fromUtf8(e.what()));
        if (root)
            NotificationUtils::displayError(*root);
        // False keeps the confirmation dialog open, so the user can press its button again.
        co_return false;
    }
    if (root)
        NotificationUtils::displaySuccess(*root);
    co_return true;
}

QCoro::Task<> DevicesController::confirmZeroTouch(std::shared_ptr<DevicesDialogs> dialogs, ZeroTouchCall call,
                                                  QString sip)
{
    // The callback holds the container rather than `this` and looks the controller up at each
    // press. It is a plain pointer, so the container must outlive the dialog.
    state::Container* root = &m_root;
    std::function<QCoro::Task<bool>()> confirm = [root, call, sip]() -> QCoro::Task<bool> {
        return root->get(devicesControllerProvider).zeroTouch(call, sip);
    };
    auto shown = dialogs->confirmAction(zeroTouchPrompt(call), std::move(confirm));
    co_await std::move(shown);
}

} // namespace halix
