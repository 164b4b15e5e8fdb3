#pragma once

#include "controllers/site/SectionController.h"
#include "controllers/site/devices/DevicesDialogs.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace halix {

// The zero-touch provisioning calls: one phone or every phone of the site.
enum class ZeroTouchCall { RegisterPhone, UnregisterPhone, RegisterAllPhones, UnregisterAllPhones };

// The devices section of the site document, with the phone provisioning calls.
class DevicesController : public SectionController<&models::AccountConfig::devices>
{
public:
    explicit DevicesController(state::Container& container);

    const QList<models::Device>& devices() const { return get().allDevices; }

    // Writes a new document holding exactly `devices`.
    bool updateState(QList<models::Device> devices);

    // Appends a device with the defaults of a new device and writes the list.
    models::Device addNewDevice();

    // Removes the first device named like `device` and that name from every user's phones,
    // in one new document.
    void deleteDevice(const models::Device& device);

    // The first device named `name` as the list holds it now; none when no record has it.
    std::optional<models::Device> device(const QString& name) const;

    // Inverts `activated` of the first device named `name` as the list holds it now, every
    // other field kept, writes the list and flips the refresh flag; a name no record has
    // changes nothing.
    void toggleDevice(const QString& name);

    // Asks the server to make the phone reload its configuration; reports the outcome by a
    // notification (and a console line on failure).
    QCoro::Task<> reloadDeviceConfig(models::Device device);

    // Runs one zero-touch call with the site token (refreshed once on 401). Gives true and
    // shows the success notification when it succeeded; else writes the failure to the
    // console, shows the error notification and gives false.
    QCoro::Task<bool> zeroTouch(ZeroTouchCall call, QString sip);

    // The confirmation of a zero-touch call; its button runs the call, and the dialog closes
    // only when the call succeeded.
    QCoro::Task<> confirmZeroTouch(std::shared_ptr<DevicesDialogs> dialogs, ZeroTouchCall call, QString sip);

    // The method and path of a call; `sip` is percent-encoded as one path segment.
    static QString zeroTouchMethod(ZeroTouchCall call);
    static QString zeroTouchPath(ZeroTouchCall call, const QString& sip);
    static ActionPrompt zeroTouchPrompt(ZeroTouchCall call);

    // The SIP number and device number of a new device in a site of context `context`.
    static qint64 firstFreeSipNumber(const QList<models::Device>& devices, const QString& context);
    static qint64 firstFreeDeviceNumber(const QList<models::Device>& devices);

private:
    QCoro::Task<> send(QString method, QString path);

    state::Container& m_root;
};

inline const state::Provider<DevicesController> devicesControllerProvider{
    .name = "devicesController", .create = [](state::Container& c) { return std::make_unique<DevicesController>(c); }};

} // namespace halix
