#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"
#include "state/Subscription.h"

#include <QHash>
#include <QWidget>

namespace halix::ui {

class OrvoIntegerField;
class OrvoSwitch;

// The paid options of a provider (switches) or a site (switches and quantities, only those
// the site offers).
class TreeOptionsTab : public QWidget
{
    Q_OBJECT

public:
    TreeOptionsTab(const PageContext& context, const TreeChild& node, QWidget* parent = nullptr);

    // The option keys of the rows shown, in order.
    const QStringList& shownKeys() const { return m_keys; }
    OrvoSwitch* switchOf(const QString& key) const { return m_switches.value(key); }
    OrvoIntegerField* quantityOf(const QString& key) const { return m_quantities.value(key); }

private:
    void refresh();

    PageContext m_context;
    QString m_sandbox;
    QStringList m_keys;
    QHash<QString, OrvoSwitch*> m_switches;
    QHash<QString, OrvoIntegerField*> m_quantities;
    state::Subscription m_subscription;
};

} // namespace halix::ui
