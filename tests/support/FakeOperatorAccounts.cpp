// public/getToken and public/refreshToken: sign-in and token refresh.
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

namespace {

// The text under `key` of a JSON object, or none.
std::optional<QString> bodyText(const json::Json& object, const char* key)
{
    // A missing key and a value that is not text, such as null or a number, give the same none, so
    // the handlers answer 400 to both. An empty string counts as present and is returned.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return json::toQString(it->get<std::string>());
}

} // namespace

// Both handlers check in the same order: the body's shape, then the required fields (400 each),
// and last the credentials or refresh token (401). Nothing is issued before every check has
// passed.
void registerAccountRoutes(FakeOperator& server)
{
    server.apiRoute("POST", QStringLiteral("public/getToken"), [](FakeOperator& self, const FakeRequest& request) {
        const json::Json body = request.jsonBody();
        if (!body.is_object())
            return FakeResponse::error(400, QStringLiteral("Expected a JSON object"));
        const auto username = bodyText(body, "username");
        const auto password = bodyText(body, "password");
        if (!username || !password)
            return FakeResponse::error(400, QStringLiteral("username and password are required"));
        // Empty strings reach this lookup, because only missing or non-text fields were refused
        // above.
        const FakeAccount* account = self.findAccount(*username, *password);
        if (!account)
            return FakeResponse::error(401, QStringLiteral("Invalid credentials"));
        // The session takes its type, sandbox and client flag from the matched account, never from
        // the request.
        const auto tokens = self.issueTokens({account->tokenType, account->sandbox, account->isClient});
        json::Json answer = json::Json::object();
        answer["token_type"] = account->tokenType;
        answer["token"] = json::toStd(tokens.token);
        answer["refresh_token"] = json::toStd(tokens.refreshToken);
        answer["client"] = account->isClient;
        return FakeResponse::json(answer);
    });

    server.apiRoute("POST", QStringLiteral("public/refreshToken"), [](FakeOperator& self, const FakeRequest& request) {
        const json::Json body = request.jsonBody();
        if (!body.is_object())
            return FakeResponse::error(400, QStringLiteral("Expected a JSON object"));
        const auto token = bodyText(body, "token");
        const auto refreshToken = bodyText(body, "refresh_token");
        if (!token || !refreshToken)
            return FakeResponse::error(400, QStringLiteral("token and refresh_token are required"));
        // Zero is passed on when the duration is missing or not a number. A fractional number is
        // accepted and cut, so 2.9 becomes 2.
        int minutes = 0;
        if (auto duration = body.find("duration"); duration != body.end() && duration->is_number())
            minutes = duration->get<int>();
        const auto tokens = self.refreshTokens(*token, *refreshToken, minutes);
        if (!tokens)
            return FakeResponse::error(401, QStringLiteral("Invalid refresh token"));
        // The client flag and token type in the answer come from the renewed session, since this
        // request carries neither. The reference points into tokens, which lives until the handler
        // returns.
        const FakeSession& renewed = tokens->session;
        json::Json answer = json::Json::object();
        answer["client"] = renewed.isClient;
        answer["token"] = json::toStd(tokens->token);
        answer["refresh_token"] = json::toStd(tokens->refreshToken);
        answer["token_type"] = renewed.tokenType;
        return FakeResponse::json(answer);
    });
}

} // namespace halix::test
