/*
 * Loads, edits and saves the details of one tree node at a time, with the server as the first to
 * change. Each request is awaited before the held details are touched, so a failed one throws and
 * leaves them as they were. Because the controller may be destroyed or another node's details held
 * by then, every write back first checks the lifetime and then the sandbox. The readers at the top
 * turn JSON answers into plain values and throw a ReadError that names the field at fault.
 */
#include "controllers/company/TreeDataController.h"

#include "controllers/company/CompanyRequests.h"
#include "controllers/company/TreeController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "utils/ApiUtils.h"

namespace halix {

namespace {

// An option's value as text: strings as they are, anything else in its JSON form.
QString optionText(const json::Json& value)
{
    // dump() would keep the quotes of a string: the text "on" must give on, while the number 8
    // gives 8 and a boolean gives true or false.
    if (value.is_string())
        return json::toQString(value.get<std::string>());
    return json::toQString(value.dump());
}

json::OrderedTextMap readAvailableOptions(const json::Json& answer)
{
    auto options = answer.find("options");
    if (options == answer.end() || !options->is_object())
        throw json::ReadError(QStringLiteral("options"), QStringLiteral("expected an object"));
    json::OrderedTextMap out;
    for (auto it = options->begin(); it != options->end(); ++it)
        out.insert(json::toQString(it.key()), optionText(it.value()));
    return out;
}

QStringList readNumbers(const json::Json& answer)
{
    QStringList out;
    auto numbers = answer.find("numbers");
    // A missing or null list means a site without numbers; any other value that is not a list is
    // an error.
    if (numbers == answer.end() || numbers->is_null())
        return out;
    if (!numbers->is_array())
        throw json::ReadError(QStringLiteral("numbers"), QStringLiteral("expected a list"));
    for (std::size_t i = 0; i < numbers->size(); ++i) {
        const json::Json& element = (*numbers)[i];
        // find() is called only on objects. For anything else end() merely fills the variable, and
        // the is_object() test below comes first, so it is not dereferenced.
        auto number = element.is_object() ? element.find("number") : element.end();
        // One bad entry fails the whole read instead of being skipped; for the second entry the
        // error names numbers[1].number.
        if (!element.is_object() || number == element.end() || !number->is_string())
            throw json::ReadError(QStringLiteral("numbers[%1].number").arg(i), QStringLiteral("expected a string"));
        out.append(json::toQString(number->get<std::string>()));
    }
    return out;
}

json::Json numbersBody(const QStringList& numbers)
{
    // Starts as an array so that an empty list is sent as [] and not as null.
    json::Json body = json::Json::array();
    for (const QString& number : numbers)
        body.push_back(json::toStd(number));
    return body;
}

QString requiredText(const json::Json& answer, const char* key)
{
    auto it = answer.find(key);
    if (it == answer.end() || !it->is_string())
        throw json::ReadError(QString::fromLatin1(key), QStringLiteral("expected a string"));
    return json::toQString(it->get<std::string>());
}

} // namespace

template <class F> void TreeDataController::changeHeld(const QString& sandbox, F&& change)
{
    // The change works on a copy that is then set as a whole. Callers check the lifetime before
    // calling, since this reads members.
    const auto& held = get();
    if (!held || held->sandbox != sandbox)
        return;
    TreeChildData copy = *held;
    change(copy);
    set(std::move(copy));
}

std::optional<TreeChildData> TreeDataController::dataFor(const QString& sandbox) const
{
    const auto& held = get();
    return held && held->sandbox == sandbox ? held : std::nullopt;
}

QCoro::Task<TreeChildData> TreeDataController::loadData(QString sandbox, bool isSite)
{
    // Numbers the loads so that only the newest is held. If load 1 answers after load 2 has
    // started, it sees 2 in the member and does not set its data, yet still returns it to its own
    // caller.
    const quint64 generation = ++m_loadGeneration;
    state::LifetimeGuard::Watch alive = m_alive.watch();
    // A local reference to the container, usable after an await even when the controller, and
    // m_root with it, is gone.
    state::Container& root = m_root;

    const json::Json params = co_await CompanyRequests::send(
        root, QStringLiteral("GET"), CompanyRequests::sandboxPath(QStringLiteral("admin/getPbxParams/"), sandbox));
    TreeChildData data = TreeChildData::fromJson(params);
    // Set from the argument, because changeHeld and dataFor recognise the details by this field.
    data.sandbox = sandbox;
    if (isSite) {
        const json::Json options = co_await CompanyRequests::send(
            root, QStringLiteral("GET"),
            CompanyRequests::sandboxPath(QStringLiteral("admin/getAvailableOptions/"), sandbox));
        data.availableOptions = readAvailableOptions(options);
        auto numbers = CompanyRequests::getRecords(
            root, CompanyRequests::sandboxPath(QStringLiteral("admin/getPbxSdas/"), sandbox), readNumbers);
        data.sdas = co_await std::move(numbers);
    }

    // The order matters: the generation is a member and may be read only while the controller
    // lives, and the selection is asked only if its controller already exists.
    if (!alive.expired() && generation == m_loadGeneration && root.exists(treeSelectionControllerProvider) &&
        root.get(treeSelectionControllerProvider).isSelected(sandbox))
        set(data);
    co_return data;
}

QCoro::Task<std::optional<TreeChildData>> TreeDataController::saveTreeData()
{
    if (!get())
        co_return std::nullopt;
    // A snapshot: edits made during the request change the held details but not what was sent, so
    // the two can be compared afterwards.
    const TreeChildData sent = *get();
    state::Container& root = m_root;
    state::LifetimeGuard::Watch alive = m_alive.watch();

    const QString sandbox = sent.sandbox.value_or(QString());
    // Details without a sandbox are treated like a node missing from the tree and end in the error
    // below.
    const std::optional<TreeChild> node = sent.sandbox ? root.get(treeControllerProvider).find(sandbox) : std::nullopt;
    if (!node)
        throw ApiError(QStringLiteral("saveTreeData error : the node is not in the tree"));

    QString prefix;
    json::Json body;
    // Types 4 and 1 send all details, each to its own path. Any other type sends only the label,
    // so a type 2 node posts an object with the single key "label".
    if (node->type == 4) {
        prefix = QStringLiteral("admin/setPbxParams/");
        body = sent.toJson();
    } else if (node->type == 1) {
        prefix = QStringLiteral("admin/setOperatorParams/");
        body = sent.toJson();
    } else {
        prefix = QStringLiteral("admin/setLabel/");
        body = json::Json::object();
        body["label"] = json::toStd(sent.label);
    }
    co_await CompanyRequests::send(root, QStringLiteral("POST"), CompanyRequests::sandboxPath(prefix, sandbox),
                                   std::move(body));

    if (!alive.expired()) {
        const auto& held = get();
        // Equality is judged on the JSON forms. If the label was edited from A to B while A was
        // being sent, the forms differ and the changed mark stays.
        if (held && held->sandbox == sent.sandbox && held->toJson() == sent.toJson()) {
            TreeChildData saved = *held;
            saved.hasChanged = false;
            set(std::move(saved));
        }
    }
    co_return sent;
}

QCoro::Task<> TreeDataController::addSdas(QString sandbox, QStringList numbers)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    json::Json body = numbersBody(numbers);
    co_await CompanyRequests::send(m_root, QStringLiteral("POST"),
                                   CompanyRequests::sandboxPath(QStringLiteral("admin/addPbxSdas/"), sandbox),
                                   std::move(body));
    // Reached only when the server accepted the numbers, as a failed request throws at the await
    // above.
    if (!alive.expired())
        changeHeld(sandbox, [&](TreeChildData& data) { data.sdas.append(numbers); });
}

QCoro::Task<> TreeDataController::deleteSdas(QString sandbox, QStringList numbers)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    json::Json body = numbersBody(numbers);
    co_await CompanyRequests::send(m_root, QStringLiteral("DELETE"),
                                   CompanyRequests::sandboxPath(QStringLiteral("admin/deletePbxSdas/"), sandbox),
                                   std::move(body));
    if (!alive.expired())
        changeHeld(sandbox, [&](TreeChildData& data) {
            // Removes every held occurrence: deleting 2 from 1, 2, 2 leaves 1. Numbers that are
            // not held are ignored.
            data.sdas.removeIf([&](const QString& number) { return numbers.contains(number); });
        });
}

QCoro::Task<> TreeDataController::resetPassword(QString sandbox)
{
    state::LifetimeGuard::Watch alive = m_alive.watch();
    const json::Json answer = co_await CompanyRequests::send(
        m_root, QStringLiteral("POST"), CompanyRequests::sandboxPath(QStringLiteral("admin/resetPassword/"), sandbox));
    // Read before anything changes, and never written out: the answer holds the new passwords.
    const QString userpass = requiredText(answer, "newUserPassword");
    const QString password = requiredText(answer, "newPassword");
    if (!alive.expired())
        changeHeld(sandbox, [&](TreeChildData& data) {
            data.userpass = userpass;
            data.password = password;
            // The details count as unsaved until a later saveTreeData clears the mark.
            data.hasChanged = true;
        });
}

} // namespace halix
