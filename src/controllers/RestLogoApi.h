#pragma once

#include "controllers/LogoController.h"

namespace halix {

// The logo calls on the operator's REST service.
class RestLogoApi : public LogoApi
{
public:
    explicit RestLogoApi(state::Container& container) : m_root(container) {}

    QCoro::Task<QByteArray> fetchLogo(QString token) override;
    QCoro::Task<LogoUploadReply> uploadLogo(QByteArray png, QString fileName) override;

private:
    state::Container& m_root;
};

} // namespace halix
