#pragma once

#include "models/tree/TreeChild.h"
#include "models/tree/TreeChildPBXUser.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace halix::ui {

class LabeledActionButton;
class OrvoIntegerField;
class OrvoSwitch;
class OrvoTextField;

// The link between a site and an external PBX: its address and the user lines the external
// PBX may use; empty without a link.
class TreeExternalPbxTab : public QWidget
{
    Q_OBJECT

public:
    TreeExternalPbxTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    OrvoSwitch* activeSwitch() const { return m_active; }
    OrvoSwitch* outgoingSwitch() const { return m_outgoing; }
    LabeledActionButton* addButton() const { return m_add; }
    // The fields of one line: login, password, number.
    QList<OrvoTextField*> lineFields(int line) const { return m_fields.mid(line * 3, 3); }
    int lineCount() const { return int(m_fields.size() / 3); }

    void addLine();
    void confirmLineRemoval(int line);

private:
    void refresh();
    void rebuildLines(const QList<TreeChildPBXUser>& lines, bool active);

    PageContext m_context;
    QString m_sandbox;
    OrvoSwitch* m_active = nullptr;
    OrvoSwitch* m_outgoing = nullptr;
    OrvoTextField* m_domain = nullptr;
    OrvoIntegerField* m_port = nullptr;
    LabeledActionButton* m_add = nullptr;
    QGridLayout* m_table = nullptr;
    QList<QWidget*> m_lineWidgets;
    QList<OrvoTextField*> m_fields;
    QList<QWidget*> m_deletes;
    int m_shownLines = -1;
    bool m_shownActive = false;
    state::Subscription m_subscription;
};

} // namespace halix::ui
