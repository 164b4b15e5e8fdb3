// The session checks that the endpoint families share.
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

// Turns handlers that need a session, a company or a site into plain request handlers that check
// the bearer token at each request. A missing session is tested first, so 401 means no session and
// 403 means one of the wrong kind. The wrapped handler runs only once its check has passed.
FakeHandler forSession(SessionHandler handler)
{
    return [handler = std::move(handler)](FakeOperator& server, const FakeRequest& request) {
        const auto session = server.sessionOf(request);
        if (!session)
            return FakeResponse::unauthorized();
        return handler(server, request, *session);
    };
}

// Levels 0 and 3 pass; -1 and 4, the site type, get the 403.
std::variant<FakeSession, FakeResponse> companySession(FakeOperator& server, const FakeRequest& request)
{
    const auto session = server.sessionOf(request);
    if (!session)
        return FakeResponse::unauthorized();
    if (session->tokenType < 0 || session->tokenType > 3)
        return FakeResponse::error(403, QStringLiteral("Company token required"));
    return *session;
}

FakeHandler forCompany(SessionHandler handler)
{
    return [handler = std::move(handler)](FakeOperator& server, const FakeRequest& request) {
        auto checked = companySession(server, request);
        if (auto* refusal = std::get_if<FakeResponse>(&checked))
            return std::move(*refusal);
        return handler(server, request, std::get<FakeSession>(checked));
    };
}

FakeHandler forSite(std::function<FakeResponse(FakeSite&, const FakeRequest&)> handler)
{
    return forSession(
        [handler = std::move(handler)](FakeOperator& server, const FakeRequest& request, const FakeSession& session) {
            // hasSite comes before site(), so a site token whose sandbox the server does not hold
            // ends in the 403.
            if (session.tokenType != 4 || !server.hasSite(session.sandbox))
                return FakeResponse::error(403, QStringLiteral("Site token required"));
            return handler(server.site(session.sandbox), request);
        });
}

} // namespace halix::test
