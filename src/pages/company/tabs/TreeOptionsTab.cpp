/*
 * Shows one row per paid option, as a switch or a quantity, and writes changes into the details
 * held for the sandbox. A static table describes the rows; the constructor chooses which to show
 * and in which form, and files each widget under its option key. A listener on the tree data
 * controller calls refresh(), which uses those keys to bring every shown widget up to date. The
 * set of rows is fixed at construction.
 */
#include "pages/company/tabs/TreeOptionsTab.h"

#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/WidgetUtils.h"
#include "controllers/company/TreeDataController.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"
#include "utils/tree/TreeOptionUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// One option's row. quantityOnSite and tail count for sites only: the RECORD row is a number
// followed by "Mo" on a site, but a plain switch without the tail on a node of type 1.
struct OptionRow
{
    TreeChildDataOption option;
    QString labelKey;
    bool quantityOnSite;
    QString tail;
};

const QList<OptionRow>& optionRows()
{
    static const QList<OptionRow> rows{
        {TreeChildDataOption::VELMIRA, QStringLiteral("velmira.ai"), false, {}},
        {TreeChildDataOption::PREMIUM_SOFTPHONE, QStringLiteral("tree.options.premium_softphone"), true, {}},
        {TreeChildDataOption::RECORD, QStringLiteral("tree.register"), true, QStringLiteral("Mo")},
    };
    return rows;
}

} // namespace

TreeOptionsTab::TreeOptionsTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeOptionsTab"));
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    const bool site = node.type == 4;
    auto* box = new OrvoContainer({}, {}, 450);
    if (site || node.type == 1) {
        for (const OptionRow& row : optionRows()) {
            const QString key = TreeChildDataOptionExtension::getString(row.option);
            // A site shows just the options its details list as available, and none when that list
            // is absent. A node of type 1 skips this test and gets the whole table.
            if (site && !(data.availableOptions && data.availableOptions->contains(key)))
                continue;
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            if (site && row.quantityOnSite) {
                auto* field = OrvoIntegerField::Standard(TreeOptionUtils::quantity(data.options, key), row.labelKey);
                connect(field, &OrvoFieldBase::changed, this, [ref, sandbox, key](const QString& text) {
                    bool ok = false;
                    const qint64 value = text.toLongLong(&ok);
                    if (!ok)
                        return;
                    // The details are read again at the time of the edit. Building on the copy
                    // taken by the constructor would undo changes made since, because set()
                    // receives the complete details and not just this option.
                    const auto held = TreeDataEdit::current(*ref, sandbox);
                    if (held)
                        ref->get(treeDataControllerProvider).set(TreeOptionUtils::withQuantity(*held, key, value));
                });
                m_quantities.insert(key, field);
                layout->addWidget(field, 1);
            } else {
                auto* toggle = new OrvoSwitch(row.labelKey, TreeOptionUtils::isOn(data.options, key));
                connect(toggle, &OrvoSwitch::toggled, this, [ref, sandbox, key](bool on) {
                    const auto held = TreeDataEdit::current(*ref, sandbox);
                    if (held)
                        ref->get(treeDataControllerProvider).set(TreeOptionUtils::withSwitch(*held, key, on));
                });
                m_switches.insert(key, toggle);
                layout->addWidget(toggle, 1);
            }
            if (site && !row.tail.isEmpty()) {
                auto* tail = new QLabel(row.tail, line);
                tail->setFont(appFont(16));
                layout->addWidget(tail);
            }
            auto* info = new IconLabel(Icon::info, color(colors::primary), {32, 32}, line);
            LanguageFollower::follow(info,
                                     [info] { info->setToolTip(translate(QStringLiteral("tree.additional_fees"))); });
            layout->addWidget(info);
            box->addChild(line);
            // Appended only for rows really shown, in table order; the two hashes keep no order of
            // their own.
            m_keys.append(key);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(TabUtils::getTabContent({box}));
    m_subscription = context.container().get(treeDataControllerProvider).listen([this] { refresh(); });
}

// Each key sits in just one of the two hashes, so the loops together reach each shown widget once.
// Without held details the widgets keep what they show.
void TreeOptionsTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    if (!data)
        return;
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setValue(TreeOptionUtils::isOn(data->options, it.key()));
    for (auto it = m_quantities.cbegin(); it != m_quantities.cend(); ++it)
        it.value()->setValue(TreeOptionUtils::quantity(data->options, it.key()));
}

} // namespace halix::ui
