// pbx/... phone provisioning, admin/getDriverList, custom/getDriverImg and the supervision
// websocket /wss/pbx/{token}.
#include "support/FakeOperatorDevices.h"

#include "support/FakeOperatorLogo.h"
#include "support/FakeOperatorRoutes.h"

#include <QHash>

namespace halix::test {

namespace {

// Keyed by the operator's address. supervisionOf adds the entries and removes them when the
// operator is destroyed.
QHash<FakeOperator*, FakeSupervision>& registry()
{
    static QHash<FakeOperator*, FakeSupervision> all;
    return all;
}

FakeResponse done()
{
    return FakeResponse::json({{"result", "ok"}});
}

// A one-pixel PNG, Base64.
constexpr const char* kSmallPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// One status per switched-on phone of the site: idle.
void answerWatch(FakeSite& site, QWebSocket* socket)
{
    // The site's config is parsed anew for every watch request, so a changed config shows in the
    // next answer. A config that does not parse sends nothing and leaves the socket open.
    json::Json config;
    try {
        config = json::parse(site.config);
    } catch (const std::exception&) {
        return;
    }
    // Missing "devices" or "AllDevices" falls back to an empty value, so the loop simply does not
    // run.
    for (const auto& device : config.value("devices", json::Json::object()).value("AllDevices", json::Json::array())) {
        if (!device.value("activate", false))
            continue;
        // The name is sent in upper case whatever its form in the config, so a client has to
        // compare it that way.
        const QString sip = QString::fromStdString(device.value("sip", std::string())).toUpper();
        json::Json event = {{"event", "status"}, {"device", sip.toStdString()}, {"status", 1}};
        socket->sendTextMessage(QString::fromUtf8(json::dump(event)));
    }
}

} // namespace

// The socket route only appends to the list, so entries may have become null and are skipped.
void FakeSupervision::push(const QString& message)
{
    for (const auto& socket : sockets)
        if (socket)
            socket->sendTextMessage(message);
}

// The entries stay in the list after closing, which is why openCount looks at the state of each
// socket and not at the size of the list.
void FakeSupervision::closeAll()
{
    for (const auto& socket : sockets)
        if (socket)
            socket->close();
}

int FakeSupervision::openCount() const
{
    int n = 0;
    for (const auto& socket : sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

// The contains check makes sure the clean-up is connected once per operator, before its entry
// exists. Without the removal, a later operator at the same address would inherit old sockets and
// messages. The pointer serves only as a key by then. Do not hold the reference while another
// operator is added, as a growing QHash may move its values.
FakeSupervision& supervisionOf(FakeOperator& server)
{
    auto& all = registry();
    if (!all.contains(&server))
        QObject::connect(&server, &QObject::destroyed, [key = &server] { registry().remove(key); });
    return all[&server];
}

void registerDeviceRoutes(FakeOperator& server)
{
    // One handler serves all five provisioning routes. It does not look at the {sip} part, so any
    // phone name gets the same answer.
    const auto ok = forSite([](FakeSite&, const FakeRequest&) { return done(); });
    server.apiRoute("POST", QStringLiteral("pbx/registerPhoneZTP/{sip}"), ok);
    server.apiRoute("DELETE", QStringLiteral("pbx/unregisterPhoneZTP/{sip}"), ok);
    server.apiRoute("POST", QStringLiteral("pbx/registerPhonesZTP"), ok);
    server.apiRoute("DELETE", QStringLiteral("pbx/unregisterPhonesZTP"), ok);
    server.apiRoute("POST", QStringLiteral("pbx/reloadPhoneConfig/{sip}"), ok);

    server.apiRoute(
        "GET", QStringLiteral("admin/getDriverList"), forSite([](FakeSite&, const FakeRequest&) {
            json::Json drivers = json::Json::array();
            // One driver has an inline picture and the other has null, so a client meets both
            // cases.
            drivers.push_back({{"name", "Yealink T54W"}, {"label", "Yealink T54W"}, {"small_img", kSmallPng}});
            drivers.push_back({{"name", "Panasonic KX"}, {"label", "Panasonic KX-HDV"}, {"small_img", nullptr}});
            return FakeResponse::json({{"drivers_infos", drivers}});
        }));
    server.apiRoute("GET", QStringLiteral("custom/getDriverImg/{name}"), forSite([](FakeSite&, const FakeRequest& r) {
                        const QString name = r.captures.value(QStringLiteral("name"));
                        if (name != QLatin1String("SoftphoneVD") && name != QLatin1String("SoftphoneVM"))
                            return FakeResponse::error(404, QStringLiteral("No such picture"));
                        // The name is appended to the logo bytes so that the two pictures differ
                        // and a test can tell which one was fetched.
                        return FakeResponse::text(200, fakeLogo() + name.toUtf8(), "image/png");
                    }));

    server.webSocketRoute(
        QStringLiteral("/wss/pbx/{token}"), [](FakeOperator& self, QWebSocket* socket, const FakeRequest& request) {
            const auto session = self.sessionOf(request.captures.value(QStringLiteral("token")));
            // A refused socket is closed before it is added to the list, so it never receives
            // pushes or counts as open.
            if (!session || session->tokenType != 4 || !self.hasSite(session->sandbox)) {
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
                return;
            }
            FakeSupervision& state = supervisionOf(self);
            state.sockets.append(socket);
            // Copied because session ends with this handler, while the message handler below runs
            // later.
            const QString sandbox = session->sandbox;
            // With the socket as context, the connection ends when the socket is destroyed. The
            // operator is held by reference and must outlive the socket's messages.
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                             [&self, socket, sandbox](const QString& message) {
                                 // Every message is recorded, including those that get no answer.
                                 // The site is looked up again each time, since it may be gone by
                                 // now.
                                 supervisionOf(self).received.append(message);
                                 if (!message.contains(QLatin1String("phoneswatch")) || !self.hasSite(sandbox))
                                     return;
                                 answerWatch(self.site(sandbox), socket);
                                 // The extra messages follow the status events, in list order, on
                                 // the asking socket alone.
                                 for (const QString& flooding : supervisionOf(self).flood)
                                     socket->sendTextMessage(flooding);
                             });
        });
}

} // namespace halix::test
