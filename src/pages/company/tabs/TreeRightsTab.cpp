/*
 * Builds one switch per right in two columns and writes a toggled right into the data held for the
 * node's sandbox. The constructor reads that data for the first positions, then listens to the
 * tree data controller, whose notifications run refresh to set the switches again. Both paths read
 * a right through rightOf, so they treat an absent one alike.
 */
#include "pages/company/tabs/TreeRightsTab.h"

#include "components/OrvoContainer.h"
#include "components/OrvoSwitch.h"
#include "components/WidgetUtils.h"
#include "controllers/company/TreeDataController.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"

#include <QVBoxLayout>

namespace halix::ui {

namespace {

// A missing map and a name missing from the map both read as false.
bool rightOf(const std::optional<json::OrderedMap<bool>>& rights, const QString& name)
{
    return rights ? rights->value(name).value_or(false) : false;
}

} // namespace

TreeRightsTab::TreeRightsTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeRightsTab"));
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    const QList<UserRights> rights = getUserRightsPages();
    // Rounds up, so the first column takes the odd one: 7 rights give 4 and 3.
    const qsizetype half = (rights.size() + 1) / 2;
    auto* first = new OrvoContainer({}, {}, 300);
    auto* second = new OrvoContainer({}, {}, 300);
    for (qsizetype i = 0; i < rights.size(); ++i) {
        const QString name = userRightName(rights[i]);
        auto* toggle = new OrvoSwitch(userRightLabelKey(rights[i]), rightOf(data.rights, name));
        connect(toggle, &OrvoSwitch::toggled, this, [ref, sandbox, name](bool on) {
            TreeDataEdit::apply(*ref, sandbox, [&](TreeChildData& d) {
                // Works on a copy of the map, started empty when there is none, so the other
                // rights keep their values.
                json::OrderedMap<bool> map = d.rights.value_or(json::OrderedMap<bool>());
                map.insert(name, on);
                d.rights = map;
            });
        });
        m_switches.insert(int(rights[i]), toggle);
        (i < half ? first : second)->addChild(toggle);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({first, second}));
    m_subscription = context.container().get(treeDataControllerProvider).listen([this] { refresh(); });
}

void TreeRightsTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    // Without held data the switches keep their last positions.
    if (!data)
        return;
    for (UserRights right : getUserRightsPages())
        if (OrvoSwitch* toggle = m_switches.value(int(right)))
            toggle->setValue(rightOf(data->rights, userRightName(right)));
}

} // namespace halix::ui
