#pragma once

#include "models/tree/TreeChild.h"
#include "state/Container.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace halix {

// What the add-company dialog does, without its widgets: the typed state, the sales model
// and limit rules, and the creation of the node under its parent. The dialog hides on
// `closeRequested` (emitted at most once) and deletes itself later; the chained page selects
// the node whose sandbox `created` gives.
class AddCompanyForm : public QObject
{
    Q_OBJECT

public:
    AddCompanyForm(state::Container& container, TreeChild parent, QObject* owner = nullptr);
    ~AddCompanyForm() override;

    static const QList<qint64>& channelChoices(); // 4, 8, 16, 24, 32

    const TreeChild& parent() const { return m_parent; }
    // A site is created under a client; a company node under any other parent.
    bool createsSite() const { return m_parent.type == 3; }
    qint64 newLevel() const { return m_parent.type + 1; }

    const QString& label() const { return m_label; }
    qint64 salesModel() const { return m_salesModel; }
    qint64 limit() const { return m_limit; }
    // The limit shown by the channel choices: the limit when it is one of them, else 4.
    qint64 shownChannelLimit() const;

    void setLabel(const QString& label) { m_label = label; }
    // Choosing channels (4) makes the limit a channel choice (itself, else 4); users (3) keep it.
    void setSalesModel(qint64 model);
    void setLimit(qint64 limit) { m_limit = limit; }

    // The validate button: enabled with a label while no creation runs or ended. The dialog
    // asks with the label as its field shows it, reported or not.
    bool canValidate(const QString& label) const { return !label.isEmpty() && !m_started; }
    bool canValidate() const { return canValidate(m_label); }
    // Enter in the label field validates for a company node only.
    bool enterInLabelValidates() const { return !createsSite(); }
    // Enter in the user limit field validates for a site with a label.
    bool enterInLimitValidates() const { return createsSite() && !m_label.isEmpty(); }

    // Sends the creation request and adds the answer to the tree. A second call, while the
    // first runs or after it, sends nothing. Failures are reported (console line and
    // "notifications.error.create") and close the dialog.
    QCoro::Task<> validate(QString label, bool isCreatingSite, qint64 pbxType, qint64 limit);

Q_SIGNALS:
    void closeRequested();
    void created(const QString& sandbox);

private:
    void addToTree(const json::Json& answer, const QString& label);
    void close();

    state::Container& m_root;
    TreeChild m_parent;
    QString m_label;
    qint64 m_salesModel = 3;
    qint64 m_limit = 1;
    bool m_started = false;
    bool m_closed = false;
};

} // namespace halix
