#pragma once

#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>

namespace halix {

// The company logo as the views show it: the image bytes, or the default logo when empty.
struct CompanyLogo
{
    QByteArray bytes;
    bool isDefault() const { return bytes.isEmpty(); }
    bool operator==(const CompanyLogo&) const = default;
};

// The server's answer to a logo upload.
struct LogoUploadReply
{
    int status = 0;
    QString reason;
    QByteArray body;
};

// The server calls of the logo. `logoApiProvider` holds the REST one by default; tests
// override it.
class LogoApi
{
public:
    virtual ~LogoApi() = default;
    // GET "custom/getLogo" through the refresh wrapper with the bearer header of `token`;
    // the answer's bytes. Throws on failure.
    virtual QCoro::Task<QByteArray> fetchLogo(QString token) = 0;
    // POST "custom/setLogo" as a multipart upload (fresh token, one file part "file").
    // Throws when the request cannot be made; any answer comes back as it is.
    virtual QCoro::Task<LogoUploadReply> uploadLogo(QByteArray png, QString fileName) = 0;
};

using LogoApiHolder = state::Holder<std::shared_ptr<LogoApi>>;
// A holder of the REST logo service (RestLogoApi.cpp).
std::unique_ptr<LogoApiHolder> makeRestLogoApiHolder(state::Container& container);

inline const state::Provider<LogoApiHolder> logoApiProvider{"logoApi", makeRestLogoApiHolder, true};

// The company logo, cached in the preference "companyLogo" as Base64.
class LogoController : public state::AsyncHolder<CompanyLogo>
{
public:
    // The initial value: initImage().
    QCoro::Task<CompanyLogo> build();

    // The cached logo, or the default logo when none is cached or the cache is unreadable.
    QCoro::Task<CompanyLogo> initImage();

    // Fetches the signed-in account's logo, caches it and makes it the value. On failure the
    // value stays and the failure goes to the caller.
    QCoro::Task<> setCompanyLogo(QString token);

    void updateState(QByteArray image);

    // Sends a new logo. Once the server accepted it (status 200) it is cached and shown, and
    // a success notification appears; otherwise the console gets the reason, an error
    // notification appears, and nothing changes. True when accepted.
    QCoro::Task<bool> uploadLogo(QByteArray png, QString fileName);
    // The same with the chosen file at `path`, once ChosenFileUtils accepted it as a logo; a
    // refused file is reported (console line and error notification) and nothing is sent.
    QCoro::Task<bool> uploadLogoFile(QString path);

private:
    std::shared_ptr<LogoApi> api() const;
    state::LifetimeGuard m_lifetime;
};

inline const state::Provider<LogoController> logoControllerProvider{"logoController", [](state::Container&) {
                                                                        auto controller =
                                                                            std::make_unique<LogoController>();
                                                                        auto* self = controller.get();
                                                                        self->load([self] { return self->build(); });
                                                                        return controller;
                                                                    }};

} // namespace halix
