// admin/...: the company tree and site tokens for a company administrator.
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"

namespace halix::test {

namespace {

// Searches depth first, and the node itself counts as a hit. A node without a "childrens" array is
// a leaf, and entries that are not objects are passed over. The node given must be a JSON object,
// since value() throws on other types.
bool contains(const json::Json& node, const std::string& sandbox)
{
    if (node.value("sandbox", std::string()) == sandbox)
        return true;
    auto children = node.find("childrens");
    if (children == node.end() || !children->is_array())
        return false;
    for (const json::Json& child : *children) {
        if (child.is_object() && contains(child, sandbox))
            return true;
    }
    return false;
}

} // namespace

// Both routes start from the sandbox in the session, so an administrator's reach is the subtree of
// their own company.
void registerCompanyRoutes(FakeOperator& server)
{
    // The company's own node with everything below it, and the company's counts.
    server.apiRoute("GET", QStringLiteral("admin/getTreeWithCount"),
                    forCompany([](FakeOperator& self, const FakeRequest&, const FakeSession& session) {
                        const json::Json* node = self.findTreeNode(session.sandbox);
                        if (!node)
                            return FakeResponse::error(404, QStringLiteral("Unknown company"));
                        json::Json answer = json::Json::object();
                        answer["tree"] = *node;
                        // The counts come from the top of the tree document, not from the
                        // company's node. Without them the answer holds an empty object.
                        answer["counts"] = self.treeDocument().value("counts", json::Json::object());
                        return FakeResponse::json(answer);
                    }));

    // A token set for one site below the company.
    server.apiRoute("POST", QStringLiteral("admin/createPbxToken/{site}"),
                    forCompany([](FakeOperator& self, const FakeRequest& request, const FakeSession& session) {
                        const QString site = request.captures.value(QStringLiteral("site"));
                        const json::Json* company = self.findTreeNode(session.sandbox);
                        const json::Json* node = self.findTreeNode(site);
                        // The null checks must come first, as the later conditions dereference
                        // both pointers. A node without a type reads as -1 and so is no site. Each
                        // failed condition gives the same 404, so the caller cannot tell a site
                        // elsewhere in the tree from one that does not exist.
                        if (!company || !node || node->value("type", -1) != 4 ||
                            !contains(*company, json::toStd(site)) || !self.hasSite(site))
                            return FakeResponse::error(404, QStringLiteral("Unknown site"));
                        // The new session belongs to the site, not to the company. Type 4 is also
                        // what the supervision websocket asks of a session.
                        const auto tokens = self.issueTokens({4, site, false});
                        json::Json answer = json::Json::object();
                        answer["token"] = json::toStd(tokens.token);
                        answer["refresh_token"] = json::toStd(tokens.refreshToken);
                        answer["token_type"] = 4;
                        return FakeResponse::json(answer);
                    }));
}

} // namespace halix::test
