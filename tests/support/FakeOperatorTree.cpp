// admin/... and custom/...: the company administration of the tree's nodes.
#include "support/FakeOperatorTree.h"

#include "models/tree/TreeChildData.h"
#include "support/FakeMultipart.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"
#include "support/Fixtures.h"

#include <optional>

namespace halix::test {

namespace {

// Searches depth first and erases the first descendant whose "sandbox" matches, together with
// everything under it. The node passed in is not compared itself, so the root of a search cannot
// be removed. False means that no descendant matched.
bool removeBelow(json::Json& node, const std::string& sandbox)
{
    auto children = node.find("childrens");
    // "childrens" may be present and null, as create() writes it for a new node, so finding the
    // key is not enough to walk it as an array.
    if (children == node.end() || !children->is_array())
        return false;
    for (auto it = children->begin(); it != children->end(); ++it) {
        if (it->value("sandbox", std::string()) == sandbox) {
            // The erase invalidates the loop's iterator, so the function has to return at once;
            // the true result also stops the loops of the callers further up the recursion.
            children->erase(it);
            return true;
        }
        if (removeBelow(*it, sandbox))
            return true;
    }
    return false;
}

// A missing key, a null and an empty array all count as having no children.
bool hasChildren(const json::Json& node)
{
    auto children = node.find("childrens");
    return children != node.end() && children->is_array() && !children->empty();
}

// A missing key reads as an empty text.
QString nodeText(const json::Json& node, const char* key)
{
    return json::toQString(node.value(key, std::string()));
}

// The node a company session may reach, or the refusal.
struct Reached
{
    // Points into the server's tree document and owns nothing. It is null exactly when `refusal`
    // is set, and it must not be kept past a change to the array that holds the node.
    json::Json* node = nullptr;
    std::optional<FakeResponse> refusal;
};

// Checks the session first and passes its refusal on unchanged. The session's own company node is
// then looked up in the whole tree, and the wanted node is searched from there only. A node in
// another company's branch therefore gets the same 404 as one that does not exist.
Reached reach(FakeOperator& self, const FakeRequest& request, const QString& sandbox)
{
    auto checked = companySession(self, request);
    if (auto* refusal = std::get_if<FakeResponse>(&checked))
        return {nullptr, std::move(*refusal)};
    json::Json& tree = self.treeDocument()["tree"];
    json::Json* company = findNodeBelow(tree, json::toStd(std::get<FakeSession>(checked).sandbox));
    json::Json* node = company ? findNodeBelow(*company, json::toStd(sandbox)) : nullptr;
    // Covers both failures, a session whose company node is not in the tree and a sandbox not
    // found from that node.
    if (!node)
        return {nullptr, FakeResponse::error(404, QStringLiteral("Unknown node"))};
    return {node, std::nullopt};
}

// The body as a list of number strings, or none.
std::optional<QStringList> numbersOf(const FakeRequest& request)
{
    // One element that is not a string refuses the whole list, so callers never apply part of it.
    // An empty array gives an empty list, which differs from none and counts as a valid change of
    // nothing.
    const json::Json body = request.jsonBody();
    if (!body.is_array())
        return std::nullopt;
    QStringList numbers;
    for (const json::Json& number : body) {
        if (!number.is_string())
            return std::nullopt;
        numbers.append(json::toQString(number.get<std::string>()));
    }
    return numbers;
}

FakeResponse ok()
{
    return FakeResponse::json(json::Json::object());
}

// Stores a label in the node and in its details.
void relabel(FakeTreeStore& store, json::Json& node, const QString& label)
{
    // The label is held twice, in the tree and in the details that admin/getPbxParams answers, and
    // both must change together. detailsOf() uses its label argument only when it generates an
    // entry, so details that already exist need the explicit assignment.
    node["label"] = json::toStd(label);
    store.detailsOf(nodeText(node, "sandbox"), label)["label"] = json::toStd(label);
}

QString captured(const FakeRequest& request)
{
    return request.captures.value(QStringLiteral("sandbox"));
}

// A handler of the node that the path's {sandbox} names.
using NodeHandler = std::function<FakeResponse(FakeOperator&, const FakeRequest&, json::Json& node)>;

// Wraps a handler of the path's node: refused as reach() refuses; with a `level`, a node of
// another level is refused with 400 and `wrongLevel`.
FakeHandler forNodeAt(std::optional<qint64> level, const QString& wrongLevel, NodeHandler handler)
{
    // The node is looked up anew for every request, and the reference given to the handler is good
    // for that call only. As reach() runs before the level test, an unknown node is answered with
    // 404 even on a route that wants a certain level.
    return [handler = std::move(handler), level, wrongLevel](FakeOperator& self, const FakeRequest& request) {
        const Reached reached = reach(self, request, captured(request));
        if (reached.refusal)
            return *reached.refusal;
        // A node without a "type" counts as -1 and so fails the levels 1 and 4 used here. Without
        // a `level` the test is skipped.
        if (level && reached.node->value("type", -1) != *level)
            return FakeResponse::error(400, wrongLevel);
        return handler(self, request, *reached.node);
    };
}

// With no level to compare, the empty refusal text is never sent.
FakeHandler forNode(NodeHandler handler)
{
    return forNodeAt(std::nullopt, QString(), std::move(handler));
}

// Wraps a handler of the path's node, which must be a site.
FakeHandler forSiteNode(NodeHandler handler)
{
    return forNodeAt(4, QStringLiteral("Not a site"), std::move(handler));
}

// Fills three of the store's tables, each from an object keyed by sandbox. A section missing from
// the file leaves its table empty, while a file that cannot be read or parsed makes readJsonFile()
// throw, and with it registerTreeRoutes().
void loadDetails(FakeTreeStore& store, const QString& fixturesDir)
{
    const json::Json document = readJsonFile(fixturesDir + QStringLiteral("/sample-site/tree-details.json"));
    // The section is held in a local because value() returns a copy; begin() and end() have to
    // come from the same object.
    const json::Json details = document.value("details", json::Json::object());
    for (auto it = details.begin(); it != details.end(); ++it)
        store.details.insert(json::toQString(it.key()), it.value());
    const json::Json options = document.value("available_options", json::Json::object());
    for (auto it = options.begin(); it != options.end(); ++it)
        store.availableOptions.insert(json::toQString(it.key()), it.value());
    const json::Json statuses = document.value("trunk_status", json::Json::object());
    for (auto it = statuses.begin(); it != statuses.end(); ++it)
        store.trunkStatus.insert(json::toQString(it.key()), json::toQString(it.value().get<std::string>()));
}

} // namespace

// Returns the stored entry or generates one from the sandbox: "sbx-a" gets the login "sbx-a", the
// password "pass-sbx-a" and the userpass "user-sbx-a". The generated entry is stored, so later
// calls see the same values and any change made to them. Use the reference at once, since a later
// insert or remove in `details` can invalidate it.
json::Json& FakeTreeStore::detailsOf(const QString& sandbox, const QString& label)
{
    auto it = details.find(sandbox);
    if (it == details.end()) {
        json::Json made = json::Json::object();
        made["label"] = json::toStd(label);
        made["login"] = json::toStd(sandbox);
        made["password"] = json::toStd(QStringLiteral("pass-") + sandbox);
        made["userpass"] = json::toStd(QStringLiteral("user-") + sandbox);
        it = details.insert(sandbox, made);
    }
    return *it;
}

// The file is read on the first call and the bytes are kept for the rest of the process. If that
// read throws, the static stays uninitialised and the next call tries again.
const QByteArray& fakeNodeLogo()
{
    static const QByteArray logo = readFixture(QStringLiteral("sample-site/node-logo.png"));
    return logo;
}

// Finds the store by the object name that its constructor sets. FakeTreeStore declares no
// Q_OBJECT, so findChild() cannot look for its type, and the cast relies on no other direct child
// of the server bearing that name. Throws when registerTreeRoutes() has not run for this server.
FakeTreeStore& fakeTreeStore(FakeOperator& server)
{
    auto* store = server.findChild<QObject*>(QStringLiteral("fakeTreeStore"), Qt::FindDirectChildrenOnly);
    if (!store)
        throw std::logic_error("fake operator: no tree store");
    return *static_cast<FakeTreeStore*>(store);
}

void registerTreeRoutes(FakeOperator& server, const QString& fixturesDir)
{
    // The server owns the store as its QObject parent, and the handlers below capture the bare
    // pointer, so they must not run after the server is gone. Each server has its own store, which
    // keeps changes and counters apart between servers.
    auto* store = new FakeTreeStore(&server);
    loadDetails(*store, fixturesDir);
    // Seeds the numbers from the site's own document, for sandboxes that have available options
    // and that the server knows as a site. Others have no entry and read as an empty list.
    for (const QString& sandbox : store->availableOptions.keys())
        if (server.hasSite(sandbox)) {
            const json::Json numbers = server.site(sandbox).sdas.value("numbers", json::Json::array());
            for (const json::Json& number : numbers)
                store->sdas[sandbox].append(nodeText(number, "number"));
        }

    server.apiRoute("GET", QStringLiteral("admin/getPbxParams/{sandbox}"),
                    forNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        // Reading can write: a node without details gets generated ones stored
                        // here, so the next request answers the same passwords.
                        return FakeResponse::json(store->detailsOf(captured(request), nodeText(node, "label")));
                    }));
    server.apiRoute("GET", QStringLiteral("admin/getAvailableOptions/{sandbox}"),
                    forSiteNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        json::Json answer = json::Json::object();
                        answer["options"] = store->availableOptions.value(captured(request), json::Json::object());
                        return FakeResponse::json(answer);
                    }));
    server.apiRoute("GET", QStringLiteral("admin/getPbxSdas/{sandbox}"),
                    forSiteNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        json::Json numbers = json::Json::array();
                        // The store keeps only the number texts; the type is the same constant for
                        // each entry, so "100" is answered as {"number": "100", "number_type": 1}.
                        for (const QString& number : store->sdas.value(captured(request)))
                            numbers.push_back(json::Json{{"number", json::toStd(number)}, {"number_type", 1}});
                        json::Json answer = json::Json::object();
                        answer["numbers"] = numbers;
                        return FakeResponse::json(answer);
                    }));

    // The full details of a site or a provider; the other levels only change their label.
    const auto setParams = [store](qint64 level) {
        return forNodeAt(level, QStringLiteral("Wrong level"),
                         [store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                             const json::Json body = request.jsonBody();
                             // The parsed result is dropped, as only the check matters. It has to
                             // come before the insert, so that a refused body leaves the stored
                             // details as they were.
                             TreeChildData::fromJson(body); // refused with 400 when it does not read
                             // Replaces the entry as a whole: a field the body leaves out is gone
                             // afterwards, including generated ones. relabel() then finds this new
                             // entry and copies its label into the tree node.
                             store->details.insert(captured(request), body);
                             relabel(*store, node, nodeText(body, "label"));
                             return ok();
                         });
    };
    server.apiRoute("POST", QStringLiteral("admin/setPbxParams/{sandbox}"), setParams(4));
    server.apiRoute("POST", QStringLiteral("admin/setOperatorParams/{sandbox}"), setParams(1));
    server.apiRoute("POST", QStringLiteral("admin/setLabel/{sandbox}"),
                    forNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        const json::Json body = request.jsonBody();
                        // Exactly one key is accepted, so {"label": "A", "x": 1} is refused. The
                        // object test comes first because value() throws on anything that is not
                        // an object.
                        if (!body.is_object() || body.size() != 1 || !body.value("label", json::Json()).is_string())
                            return FakeResponse::error(400, QStringLiteral("Expected {\"label\"}"));
                        relabel(*store, node, nodeText(body, "label"));
                        return ok();
                    }));

    // Builds the handlers of both delete routes. The checks run from the node's existence through
    // its level and its children to the company's own node, and nothing is changed until all have
    // passed.
    const auto remove = [store](bool site) {
        return [store, site](FakeOperator& self, const FakeRequest& request) {
            const QString sandbox = captured(request);
            const Reached reached = reach(self, request, sandbox);
            if (reached.refusal)
                return *reached.refusal;
            // Compares two truths: with `site` true only level 4 passes, with `site` false every
            // other level does. A site sent to admin/deleteChild is therefore refused, and so is a
            // client sent to admin/deletePbx.
            if ((reached.node->value("type", -1) == 4) != site)
                return FakeResponse::error(400, QStringLiteral("Wrong level"));
            // removeBelow() would take the whole branch along, while only this node's details are
            // dropped below, so a node with children is refused before that.
            if (hasChildren(*reached.node))
                return FakeResponse::error(409, QStringLiteral("The node has children"));
            // The session can be dereferenced because reach() has already accepted it. The
            // comparison with the company's own sandbox must stay on the left: it keeps
            // removeBelow() from running for that node. Once the removal has succeeded,
            // `reached.node` no longer points to this node and must not be used.
            if (sandbox == self.sessionOf(request)->sandbox ||
                !removeBelow(self.treeDocument()["tree"], json::toStd(sandbox)))
                return FakeResponse::error(400, QStringLiteral("The company's own node"));
            store->details.remove(sandbox);
            return ok();
        };
    };
    server.apiRoute("DELETE", QStringLiteral("admin/deletePbx/{sandbox}"), remove(true));
    server.apiRoute("DELETE", QStringLiteral("admin/deleteChild/{sandbox}"), remove(false));

    // A new node below `parent`, with the answer {"sandbox"}.
    const auto create = [store](FakeOperator& self, json::Json& parent, json::Json node, json::Json details) {
        // The counter only rises, so the name of a deleted node is not given out again. The first
        // node is "sbx-new-1", the second "sbx-new-2", whichever route creates them.
        const QString sandbox = QStringLiteral("sbx-new-%1").arg(++store->createdCount);
        node["sandbox"] = json::toStd(sandbox);
        // The level follows from the parent: below a client of type 3 the new node gets type 4,
        // which is what the site routes ask for.
        node["type"] = parent.value("type", 0) + 1;
        node["childrens"] = nullptr;
        node["users_count"] = 0;
        node["devices_count"] = 0;
        node["options"] = nullptr;
        json::Json& children = parent["childrens"];
        // operator[] adds a null when the key is missing, and a childless node may hold null
        // already; both become an array before the push. Growing that array can move the siblings,
        // so pointers to them do not survive this call.
        if (!children.is_array())
            children = json::Json::array();
        children.push_back(node);
        // Generates the default details first and merges the given ones over them, so a new site
        // has a login and passwords beside its own "pbx_type" and "extension_limit".
        store->detailsOf(sandbox, nodeText(node, "label")).update(details);
        json::Json answer = json::Json::object();
        answer["sandbox"] = json::toStd(sandbox);
        return FakeResponse::json(answer);
    };
    server.apiRoute("POST", QStringLiteral("admin/createChild"),
                    [create](FakeOperator& self, const FakeRequest& request) {
                        const json::Json body = request.jsonBody();
                        if (!body.is_object() || !body.value("label", json::Json()).is_string() ||
                            !body.value("parent", json::Json()).is_string())
                            return FakeResponse::error(400, QStringLiteral("Expected {\"label\", \"parent\"}"));
                        // The parent is named in the body and not in the path, so forNode() does
                        // not fit and reach() is called directly, with the same refusals.
                        const Reached reached = reach(self, request, nodeText(body, "parent"));
                        if (reached.refusal)
                            return *reached.refusal;
                        // Parents of type 1 and 2 pass and get children of type 2 and 3. Types 3
                        // and 4 are refused, so this route makes no site.
                        if (reached.node->value("type", -1) > 2)
                            return FakeResponse::error(400, QStringLiteral("A client takes sites only"));
                        json::Json node = json::Json::object();
                        node["label"] = body["label"];
                        return create(self, *reached.node, node, json::Json::object());
                    });
    server.apiRoute("POST", QStringLiteral("admin/createNewPbx/{sandbox}"),
                    forNode([create, store](FakeOperator& self, const FakeRequest& request, json::Json& parent) {
                        const json::Json body = request.jsonBody();
                        // The body is checked before the parent's level, so a bad body under a
                        // wrong parent gets this message. Both numbers must be JSON integers; "5"
                        // and 5.5 are refused.
                        if (!body.is_object() || !body.value("label", json::Json()).is_string() ||
                            !body.value("extension_limit", json::Json()).is_number_integer() ||
                            !body.value("pbx_type", json::Json()).is_number_integer())
                            return FakeResponse::error(
                                400, QStringLiteral("Expected {\"label\", \"extension_limit\", \"pbx_type\"}"));
                        if (parent.value("type", -1) != 3)
                            return FakeResponse::error(400, QStringLiteral("Sites are created under a client"));
                        json::Json node = json::Json::object();
                        node["label"] = body["label"];
                        json::Json details = json::Json::object();
                        details["pbx_type"] = body["pbx_type"];
                        details["extension_limit"] = body["extension_limit"];
                        FakeResponse answer = create(self, parent, node, details);
                        // create() hands back only the finished response, so the new sandbox is
                        // read from its body.
                        const QString sandbox = nodeText(json::parse(answer.body), "sandbox");
                        store->availableOptions.insert(sandbox, json::Json::object());
                        store->sdas.insert(sandbox, {});
                        return answer;
                    }));

    server.apiRoute("POST", QStringLiteral("admin/resetPassword/{sandbox}"),
                    forNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        // One counter serves all nodes: the first reset gives "reset-pass-1" and
                        // "reset-user-1", and the next one gives 2, even for another node.
                        const int n = ++store->resetCount;
                        // Changes the stored entry itself, so admin/getPbxParams answers the new
                        // passwords afterwards.
                        json::Json& details = store->detailsOf(captured(request), nodeText(node, "label"));
                        details["password"] = json::toStd(QStringLiteral("reset-pass-%1").arg(n));
                        details["userpass"] = json::toStd(QStringLiteral("reset-user-%1").arg(n));
                        json::Json answer = json::Json::object();
                        answer["newUserPassword"] = details["userpass"];
                        answer["newPassword"] = details["password"];
                        return FakeResponse::json(answer);
                    }));

    const auto sdaChange = [store](bool add) {
        return forSiteNode([store, add](FakeOperator& self, const FakeRequest& request, json::Json& node) {
            const auto numbers = numbersOf(request);
            if (!numbers)
                return FakeResponse::error(400, QStringLiteral("Expected a list of numbers"));
            // operator[] starts an empty list for a site that has none, and the reference lets
            // both branches change the stored list in place.
            QStringList& held = store->sdas[captured(request)];
            // Adding appends without looking for duplicates, so "100" added twice is held twice.
            // Deleting removes every copy of each given number and passes over numbers the site
            // does not hold.
            if (add)
                held.append(*numbers);
            else
                held.removeIf([&](const QString& number) { return numbers->contains(number); });
            return ok();
        });
    };
    server.apiRoute("POST", QStringLiteral("admin/addPbxSdas/{sandbox}"), sdaChange(true));
    server.apiRoute("DELETE", QStringLiteral("admin/deletePbxSdas/{sandbox}"), sdaChange(false));

    server.apiRoute("GET", QStringLiteral("admin/getTrunkRegistration/{sandbox}"),
                    forSiteNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        json::Json answer = json::Json::object();
                        // A site without a recorded status gets an ordinary answer with this text,
                        // not an error.
                        answer["message"] =
                            json::toStd(store->trunkStatus.value(captured(request), QStringLiteral("Not registered")));
                        return FakeResponse::json(answer);
                    }));

    server.apiRoute("GET", QStringLiteral("custom/getSandboxLogo/{sandbox}"),
                    forNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        return FakeResponse::text(200, store->logos.value(captured(request), fakeNodeLogo()),
                                                  "image/png");
                    }));
    server.apiRoute("POST", QStringLiteral("custom/setSandboxLogo/{sandbox}"),
                    forNode([store](FakeOperator& self, const FakeRequest& request, json::Json& node) {
                        const std::optional<FakeFormPart> file = formPart(request, QStringLiteral("file"));
                        // The part must carry a file name; a plain form field called "file" is
                        // refused. The content is stored as it comes, and admin clients get it
                        // back from custom/getSandboxLogo as image/png.
                        if (!file || !file->fileName)
                            return FakeResponse::error(400, QStringLiteral("Expected a multipart body with a file"));
                        store->logos.insert(captured(request), file->content);
                        return ok();
                    }));
}

} // namespace halix::test
