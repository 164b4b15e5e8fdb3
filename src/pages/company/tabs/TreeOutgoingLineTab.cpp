/*
 * Edits the trunk a node uses for outgoing calls and shows its reported status. Fields write
 * through editTrunk() into the details held for the sandbox, while the status comes from its own
 * controller, which the constructor asks once. Changes in either controller, and a change of
 * language, lead to refresh(), which sets values, enabled states and visibility in one place. A
 * node without a trunk gets an empty tab.
 */
#include "pages/company/tabs/TreeOutgoingLineTab.h"

#include "components/Buttons.h"
#include "components/LanguageFollower.h"
#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/TranslatedLabel.h"
#include "components/WidgetUtils.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/company/TreeRefreshController.h"
#include "controllers/company/TreeTrunkStatusController.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"
#include "utils/Tasks.h"
#include "utils/tree/TreeNodeRules.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// The columns' width and the status box's: each takes less where the tab has less, so that
// nothing stands past the tab, which scrolls vertically only; the columns stack where two do
// not fit side by side.
constexpr int kTrunkColumnWidth = 300;
constexpr int kTrunkStatusWidth = 620;

OrvoContainer* trunkColumn()
{
    // Full width with a cap lets the column shrink, which a fixed width of 300 would not.
    auto* made = new OrvoContainer({}, {}, OrvoContainer::kFullWidth);
    made->setMaximumWidth(kTrunkColumnWidth);
    return made;
}

// Runs the change on the trunk inside the held details, and skips it when there is no trunk, so
// the callers need not test for one and an edit never creates one.
void editTrunk(state::Container& ref, const QString& sandbox, const std::function<void(TreeChildTrunk&)>& change)
{
    TreeDataEdit::apply(ref, sandbox, [&](TreeChildData& d) {
        if (d.trunk)
            change(*d.trunk);
    });
}

} // namespace

TreeOutgoingLineTab::TreeOutgoingLineTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeOutgoingLineTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    // Returns before any widget is made or listener registered, so this tab stays empty even if a
    // trunk appears in the details later; showing it takes a new tab. The stretch is the layout's
    // only item.
    if (!data.trunk) {
        layout->addStretch(1);
        return;
    }
    const TreeChildTrunk trunk = *data.trunk;
    auto* first = trunkColumn();
    m_active = new OrvoSwitch(QStringLiteral("shared.active"), trunk.active);
    connect(m_active, &OrvoSwitch::toggled, this,
            [ref, sandbox](bool on) { editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.active = on; }); });
    m_active->setObjectName(QStringLiteral("trunkActive"));
    first->addChild(m_active);
    OrvoTextField::Options domainOptions;
    domainOptions.mandatory = true;
    domainOptions.width = kTrunkColumnWidth;
    m_domain = OrvoTextField::Standard(trunk.domain.value_or(QString()), QStringLiteral("login.domain"), domainOptions);
    connect(m_domain, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.domain = text; });
    });
    first->addChild(m_domain);
    OrvoIntegerField::Options portOptions;
    portOptions.mandatory = true;
    m_port = OrvoIntegerField::Standard(trunk.port, QStringLiteral("shared.port"), portOptions);
    connect(m_port, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        bool ok = false;
        const qint64 port = text.toLongLong(&ok);
        if (ok)
            editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.port = port; });
    });
    first->addChild(m_port);
    auto* status =
        new LabeledActionButton(QStringLiteral("shared.status"), true, Icon::refresh, color(colors::primary));
    // Toggles the tree refresh instead of asking for the status directly; the query itself is sent
    // by this constructor.
    connect(status, &LabeledActionButton::tapped, this, [ref] { ref->get(treeRefreshControllerProvider).toggle(); });
    status->setObjectName(QStringLiteral("trunkStatusButton"));
    first->addChild(status);

    auto* second = trunkColumn();
    // An inactive trunk shows this switch off whatever the held flag says, as refresh() does too;
    // the two expressions must stay alike.
    m_credentials = new OrvoSwitch(QStringLiteral("tree.use_credentials"), trunk.active && trunk.useCredentials);
    connect(m_credentials, &OrvoSwitch::toggled, this, [ref, sandbox](bool on) {
        // The whole trunk is replaced by what the rule returns, so anything else the rule changes
        // along with the flag is stored as well.
        editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t = TreeNodeRules::withUseCredentials(t, on); });
    });
    m_credentials->setObjectName(QStringLiteral("trunkUseCredentials"));
    second->addChild(m_credentials);
    OrvoTextField::Options userOptions;
    userOptions.width = kTrunkColumnWidth;
    m_username =
        OrvoTextField::Standard(trunk.username.value_or(QString()), QStringLiteral("shared.username"), userOptions);
    connect(m_username, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.username = text; });
    });
    second->addChild(m_username);
    OrvoTextField::Options passwordOptions = userOptions;
    passwordOptions.obscureText = true;
    m_password =
        OrvoTextField::Standard(trunk.password.value_or(QString()), QStringLiteral("shared.password"), passwordOptions);
    connect(m_password, &OrvoFieldBase::changed, this, [ref, sandbox](const QString& text) {
        editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.password = text; });
    });
    second->addChild(m_password);
    m_register = new OrvoSwitch(QStringLiteral("tree.sip_register"), trunk.active && trunk.registered);
    connect(m_register, &OrvoSwitch::toggled, this,
            [ref, sandbox](bool on) { editTrunk(*ref, sandbox, [&](TreeChildTrunk& t) { t.registered = on; }); });
    second->addChild(m_register);

    auto* statusBox = new QWidget;
    statusBox->setObjectName(QStringLiteral("trunkStatusBox"));
    statusBox->setAttribute(Qt::WA_StyledBackground);
    statusBox->setFixedHeight(160);
    statusBox->setMaximumWidth(kTrunkStatusWidth);
    auto* statusColumn = new QVBoxLayout(statusBox);
    auto* statusTitle = new TranslatedLabel(QStringLiteral("shared.status"), statusBox);
    statusColumn->addWidget(statusTitle);
    auto* scroll = new QScrollArea(statusBox);
    scroll->setFrameShape(QFrame::NoFrame);
    m_status = new QLabel(translate(QStringLiteral("shared.no_data")));
    m_status->setObjectName(QStringLiteral("trunkStatusText"));
    // The status is outside text: as plain text, any markup in it is shown literally and not
    // interpreted.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(m_status);
    scroll->setWidgetResizable(true);
    statusColumn->addWidget(scroll, 1);
    // The box prefers its whole width and gives way where the tab is narrower.
    statusColumn->addSpacerItem(new QSpacerItem(kTrunkStatusWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));

    layout->addWidget(TabUtils::getTabContent({first, second, statusBox}));
    auto& trunkStatus = context.container().get(treeTrunkStatusControllerProvider);
    // Both listeners are in place before the status is requested, so an answer that comes at once
    // still reaches refresh(). They are also registered after all the widgets exist, which
    // refresh() relies on.
    m_subscriptions.push_back(context.container().get(treeDataControllerProvider).listen([this] { refresh(); }));
    m_subscriptions.push_back(trunkStatus.listen([this] { refresh(); }));
    // Asked anew at every build of the tab.
    startDetached(trunkStatus.getStatus(sandbox), this);
    // Needed even though the widgets were created with held values: only refresh() sets which are
    // enabled or visible, and it shows a status the controller may already hold.
    refresh();
    // The status label is a plain QLabel, so its "no data" text changes language only when
    // refresh() translates it again.
    LanguageFollower::onChange(this, [this] { refresh(); });
}

// Leaves everything as shown when the details or their trunk are gone.
void TreeOutgoingLineTab::refresh()
{
    state::Container& ref = m_context.container();
    const std::optional<TreeChildData> data = TreeDataEdit::current(ref, m_sandbox);
    if (!data || !data->trunk || !m_active)
        return;
    const TreeChildTrunk& trunk = *data->trunk;
    const bool active = trunk.active;
    m_active->setValue(active);
    m_domain->setEnabled(active);
    m_domain->setValue(trunk.domain.value_or(QString()));
    m_port->setEnabled(active);
    m_port->setValue(trunk.port);
    m_credentials->setEnabled(active);
    m_credentials->setValue(active && trunk.useCredentials);
    // Visibility follows the held flag alone, while the switches also need an active trunk. With
    // active false and useCredentials true, the credentials switch shows off and disabled, yet the
    // user name, password and register widgets stay visible, disabled as well.
    m_username->setVisible(trunk.useCredentials);
    m_password->setVisible(trunk.useCredentials);
    m_register->setVisible(trunk.useCredentials);
    m_username->setEnabled(active);
    m_password->setEnabled(active);
    m_register->setEnabled(active);
    m_username->setValue(trunk.username.value_or(QString()));
    m_password->setValue(trunk.password.value_or(QString()));
    m_register->setValue(active && trunk.registered);
    const std::optional<QString> status = ref.get(treeTrunkStatusControllerProvider).statusFor(m_sandbox);
    m_status->setText(status.value_or(translate(QStringLiteral("shared.no_data"))));
}

} // namespace halix::ui
