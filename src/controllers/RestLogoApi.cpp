/*
 * Carries the logo calls over REST by two routes. A fetch starts with the caller's token and is
 * repeated once if that token is refused; an upload has the session refresh its token before it
 * sends. Both reduce the answer to the plain types LogoApi promises.
 */
#include "controllers/RestLogoApi.h"

#include "controllers/SessionApi.h"
#include "utils/ApiUtils.h"

namespace halix {

namespace {
// A company logo is a small picture.
constexpr qint64 kMaxLogoBytes = 8ll * 1024 * 1024;
} // namespace

QCoro::Task<QByteArray> RestLogoApi::fetchLogo(QString token)
{
    // A named local, because callWithRefresh takes the headers by reference and writes the renewed
    // bearer into them before the repeat.
    Headers headers = ApiUtils::getAuthorizationHeader(token);
    auto call = [](QString domain, Headers h, bool) {
        return ApiUtils::get(domain, QStringLiteral("custom/getLogo"),
                             GetOptions(h).withResponseType(APIResponseType::bytes).withMaxBytes(kMaxLogoBytes));
    };
    const ApiResponse response = co_await SessionApi::callWithRefresh(m_root, call, headers);
    co_return QByteArray(response.bytes());
}

QCoro::Task<LogoUploadReply> RestLogoApi::uploadLogo(QByteArray png, QString fileName)
{
    MultipartField file;
    file.name = QStringLiteral("file");
    file.filePath = fileName;
    file.fileContent = png;
    QList<MultipartField> fields{file};
    const MultipartResponse response =
        co_await SessionApi::uploadWithFreshToken(m_root, QStringLiteral("custom/setLogo"), std::move(fields));
    // The status is copied without a check, so a refusal such as 403 reaches the caller as a
    // reply, not as an exception.
    LogoUploadReply reply;
    reply.status = response.status;
    reply.reason = response.reasonPhrase;
    reply.body = response.body;
    co_return reply;
}

std::unique_ptr<LogoApiHolder> makeRestLogoApiHolder(state::Container& container)
{
    return std::make_unique<LogoApiHolder>(std::make_shared<RestLogoApi>(container));
}

} // namespace halix
