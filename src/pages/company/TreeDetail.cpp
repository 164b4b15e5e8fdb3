/*
 * Builds the panel for one tree node in a single pass, from the node passed in and the details
 * held for its sandbox at that moment. Edits are not tracked here: the save button goes to
 * TreePage::saveAction, which sends what the details holder has. Save starts a detached task that
 * handles its own failures, while delete asks first and gives the dialog a callback returning the
 * task of TreePage::deleteAction. Texts follow language changes, but the tab set and the buttons'
 * enabled state stay as the constructor chose them.
 */
#include "pages/company/TreeDetail.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/PendingReports.h"
#include "pages/abstract/DetailTabs.h"
#include "pages/company/TreeDataEdit.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeExternalPbxTab.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/company/tabs/TreeInternalTab.h"
#include "pages/company/tabs/TreeOptionsTab.h"
#include "pages/company/tabs/TreeOutgoingLineTab.h"
#include "pages/company/tabs/TreeRightsTab.h"
#include "pages/company/tabs/TreeSdaTab.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/tree/TreeNodeRules.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Started detached from the save button, so nothing awaits it to receive an exception: a failed
// save has to be logged and shown here.
QCoro::Task<> footerSave(state::Container* ref)
{
    try {
        co_await TreePage::saveAction(ref);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("TreePage._saveAction error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayUpdateError(*ref);
    }
}

// The parameters are taken by value so that the page, context and node live in the coroutine's
// frame until the deletion has finished.
QCoro::Task<> deleteNode(std::shared_ptr<const TreePage> page, PageContext context, TreeChild node)
{
    co_await page->deleteAction(context, node);
}

} // namespace

QString TreeDetail::badgeText(const TreeChild& node, qint64 salesModel)
{
    // Type 4 is the site level, the only one with a suffix. Sales models 3 and 5 add the users
    // word, 4 adds the channels word, and other values, including the 0 or 1 of older data, fall
    // through to the last return.
    QString text = translate(TreeNodeRules::levelKey(node.type));
    if (node.type != 4)
        return text;
    if (salesModel == 3 || salesModel == 5)
        return text + QStringLiteral(" - ") + translate(QStringLiteral("users"));
    if (salesModel == 4)
        return text + QStringLiteral(" - ") + translate(QStringLiteral("tree.channels"));
    return text + QStringLiteral(" - V1 / API");
}

TreeDetail::TreeDetail(std::shared_ptr<const TreePage> page, const PageContext& context, const TreeChild& node,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("treeDetail"));
    state::Container& ref = context.container();
    // Without held details for this node the panel is built from default values instead of
    // failing.
    const TreeChildData data = TreeDataEdit::current(ref, node.sandbox).value_or(TreeChildData{});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* badge = new QWidget(this);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(12, 6, 12, 6);
    badgeRow->addWidget(new IconLabel(iconFromName(node.getIcon()).value_or(Icon::minus_circle), color(colors::primary),
                                      {16, 16}, badge));
    auto* badgeText = new QLabel(badge);
    // The callback keeps its own copy of the node and of the sales model, so a language change
    // translates the same badge again without reading the holder.
    LanguageFollower::follow(
        badgeText, [badgeText, node, type = data.type] { badgeText->setText(TreeDetail::badgeText(node, type)); });
    badgeText->setObjectName(QStringLiteral("treeBadge"));
    badgeText->setTextFormat(Qt::PlainText);
    badgeRow->addWidget(badgeText);
    badgeRow->addStretch(1);
    column->addWidget(badge);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("treeTabs"));
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    const QColor tint = color(colors::lightGrey);
    auto addTab = [&](QWidget* content, Icon icon, const QString& key) {
        // The tab starts with empty text and is labelled by index. The language callback keeps
        // that index, so tabs must not be removed or inserted before others later on.
        const int index = m_tabs->addTab(content, tintedIcon(icon, tint, {16, 16}), QString());
        setTabLabel(m_tabs->tabBar(), index, translate(key));
        LanguageFollower::onChange(m_tabs,
                                   [tabs = m_tabs, index, key] { setTabLabel(tabs->tabBar(), index, translate(key)); });
    };
    const bool site = node.type == 4;
    addTab(new TreeGeneralTab(page, context, node), Icon::info, QStringLiteral("shared.general"));
    if (site) {
        addTab(new TreeInternalTab(context, node), Icon::incoming_call, QStringLiteral("tree.internal"));
        addTab(new TreeSdaTab(context, node), Icon::list, QStringLiteral("shared.sda"));
    }
    if (site || node.type == 1)
        addTab(new TreeOptionsTab(context, node), Icon::cog, QStringLiteral("tree.options"));
    if (site) {
        addTab(new TreeRightsTab(context, node), Icon::padlock, QStringLiteral("rights"));
        addTab(new TreeOutgoingLineTab(context, node), Icon::outgoing_call, QStringLiteral("tree.outgoing_line"));
        addTab(new TreeExternalPbxTab(context, node), Icon::server, QStringLiteral("tree.external_pbx"));
    }
    column->addWidget(m_tabs, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("treeFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(16, 8, 16, 8);
    state::Container* root = context.ref;
    m_save =
        new LabeledActionButton(QStringLiteral("shared.save"), true, Icon::floppy_disk, color(colors::success), footer);
    connect(m_save, &LabeledActionButton::tapped, this, [root] {
        // Text still waiting in a field's quiet period must reach the details before the save
        // reads them.
        flushAllPendingReports();
        startDetached(footerSave(root));
    });
    m_save->setObjectName(QStringLiteral("treeSaveButton"));
    const TreeChild shown = node;
    m_delete =
        new LabeledActionButton(QStringLiteral("shared.delete"), true, Icon::trash, color(colors::error), footer);
    // The handler works on copies, so the deletion concerns the node this panel was built for,
    // even if the selection moves while the dialog is open.
    connect(m_delete, &LabeledActionButton::tapped, this, [page, context, shown] {
        openDeleteDialog(context, shown.label, [page, context, shown] { return deleteNode(page, context, shown); });
    });
    m_delete->setObjectName(QStringLiteral("treeDeleteButton"));
    // Evaluated once for this panel. Delete needs both rules to agree: a node whose save is
    // disabled cannot be deleted either.
    const bool saveEnabled = TreeNodeRules::isSaveEnabled(node, data);
    m_save->setEnabled(saveEnabled);
    m_delete->setEnabled(saveEnabled && TreeNodeRules::isDeleteActionEnabled(node));
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    column->addWidget(footer);
}

} // namespace halix::ui
