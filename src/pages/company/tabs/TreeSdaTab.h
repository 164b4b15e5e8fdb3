#pragma once

#include "i18n/Message.h"
#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace halix::ui {

class LabeledActionButton;
class OrvoTextField;

// A site's external numbers: the list with a delete button per number, and a range to add
// or delete, written to the server at once.
class TreeSdaTab : public QWidget
{
    Q_OBJECT

public:
    TreeSdaTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    OrvoTextField* fromField() const { return m_from; }
    OrvoTextField* toField() const { return m_to; }
    LabeledActionButton* addButton() const { return m_add; }
    LabeledActionButton* deleteButton() const { return m_delete; }
    const QList<QWidget*>& numberLines() const { return m_lines; }

    // The confirmation text of a range deletion.
    static Message deleteMessage(const std::optional<QString>& from, const std::optional<QString>& to);

    QCoro::Task<> addRange();
    void confirmDelete(QStringList numbers, const Message& message);

private:
    void refresh();
    // Add and delete follow the range as its fields show it, at each keystroke.
    void updateButtons();
    bool editable() const;

    PageContext m_context;
    QString m_sandbox;
    OrvoTextField* m_from;
    OrvoTextField* m_to;
    LabeledActionButton* m_add;
    LabeledActionButton* m_delete;
    QVBoxLayout* m_list;
    QList<QWidget*> m_lines;
    QStringList m_shown;
    state::Subscription m_subscription;
};

} // namespace halix::ui
