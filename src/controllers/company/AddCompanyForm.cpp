/*
 * Creates a site or company node on the server and mirrors it in the local tree. The validate step
 * sends the request, then addToTree closes the dialog, reads the new sandbox from the answer and
 * attaches the node to its parent. Anything thrown on the way ends in validate's single handler.
 */
#include "controllers/company/AddCompanyForm.h"

#include "controllers/company/CompanyRequests.h"
#include "controllers/company/TreeController.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QPointer>

namespace halix {

AddCompanyForm::AddCompanyForm(state::Container& container, TreeChild parent, QObject* owner)
    : QObject(owner), m_root(container), m_parent(std::move(parent))
{}

AddCompanyForm::~AddCompanyForm() = default;

const QList<qint64>& AddCompanyForm::channelChoices()
{
    static const QList<qint64> choices{4, 8, 16, 24, 32};
    return choices;
}

qint64 AddCompanyForm::shownChannelLimit() const
{
    // A limit of 16 stays 16, while 12 is not a choice and shows as 4.
    return channelChoices().contains(m_limit) ? m_limit : 4;
}

void AddCompanyForm::setSalesModel(qint64 model)
{
    m_salesModel = model;
    if (model == 4)
        m_limit = shownChannelLimit();
}

void AddCompanyForm::close()
{
    // A failure inside addToTree comes after it has closed the form, and the handler then closes
    // again; this flag keeps the signal to one.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested();
}

QCoro::Task<> AddCompanyForm::validate(QString label, bool isCreatingSite, qint64 pbxType, qint64 limit)
{
    if (m_started)
        co_return;
    // Never reset, so a form whose creation failed cannot send again.
    m_started = true;
    // The form may be deleted while the request runs, so members are used after the await only
    // once this pointer is checked.
    QPointer<AddCompanyForm> self(this);
    const QPointer<state::Container> root = &m_root;
    try {
        json::Json body = json::Json::object();
        body["label"] = json::toStd(label);
        QString path;
        // A site names its parent in the path; a company node names it in the body.
        if (isCreatingSite) {
            body["extension_limit"] = limit;
            body["pbx_type"] = pbxType;
            path = CompanyRequests::sandboxPath(QStringLiteral("admin/createNewPbx/"), m_parent.sandbox);
        } else {
            body["parent"] = json::toStd(m_parent.sandbox);
            path = QStringLiteral("admin/createChild");
        }
        const json::Json answer = co_await CompanyRequests::send(*root, QStringLiteral("POST"), path, std::move(body));
        if (!self)
            co_return;
        addToTree(answer, label);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("AddCompanyDialog.validate error : ") + QString::fromUtf8(e.what()));
        if (self)
            self->close();
        if (root)
            NotificationUtils::displayCreateError(*root);
    }
}

void AddCompanyForm::addToTree(const json::Json& answer, const QString& label)
{
    close();
    auto sandbox = answer.find("sandbox");
    // Thrown after the form closed, this still reaches validate's handler, which reports it.
    if (sandbox == answer.end() || !sandbox->is_string())
        throw json::ReadError(QStringLiteral("sandbox"), QStringLiteral("expected a string"));

    TreeChild node;
    node.sandbox = json::toQString(sandbox->get<std::string>());
    // One level below the parent: under a client of type 3 the new node gets type 4.
    node.type = m_parent.type + 1;
    node.label = label;

    // The parent as it is in the tree now, so a change made since the dialog opened stays.
    TreeController& tree = m_root.get(treeControllerProvider);
    std::optional<TreeChild> parent = tree.find(m_parent.sandbox);
    if (!parent)
        throw std::runtime_error("the parent is no longer in the tree");
    // A parent without a child list starts from an empty one, so its first child works like later
    // ones.
    QList<TreeChild> children = parent->children.value_or(QList<TreeChild>{});
    children.append(node);
    parent->children = std::move(children);
    tree.updateChild(*parent);

    // Emitted after the tree update, so a listener that looks up the sandbox finds the node.
    Q_EMIT created(node.sandbox);
    NotificationUtils::displayCreateSuccess(m_root);
}

} // namespace halix
