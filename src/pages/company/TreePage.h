#pragma once

#include "pages/abstract/ChainPage.h"

namespace halix::ui {

// The company tree: one level of nodes in the list, the chain from the company's root to the
// current node, and the selected node's parameters in tabs. Edits stay in the details holder
// until saved; moving to another node, adding one or opening a site asks first.
class TreePage : public ChainPage
{
public:
    static const QString kPageId;

    explicit TreePage(bool reselectAccessedSite) : m_reselectAccessedSite(reselectAccessedSite) {}

    QString pageId() const override { return kPageId; }
    QString title() const override { return QStringLiteral("shared.company"); }
    QString icon() const override { return QStringLiteral("building"); }
    bool reselectAccessedSite() const { return m_reselectAccessedSite; }

    TreeChild getOriginData(state::Container& ref) const override;
    QList<TreeChild> getContextualData(state::Container& ref) const override;
    QList<TableColumn<TreeChild>> getColumns(const PageContext& context) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    std::function<void(const PageContext&, const TreeChild&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, TreeChild node) const override;
    bool isAddActionEnabled(state::Container& ref) const override;
    void defaultClickFunction(const PageContext& context, const TreeChild& item) const override;
    QString detailKey(state::Container& ref) const override;
    std::vector<state::Subscription> listenPage(state::Container& ref, std::function<void()> changed) const override;
    void onShown(const PageContext& context, QWidget* view) const override;

    // Runs `action` now when nothing is left unsaved, else after the administrator chose to
    // ignore the edits or saved them (a failed save stays on the node and drops the action).
    void handleChangesBeforeLeave(const PageContext& context, std::function<void()> action) const;
    // Saves the selected node's details and shows the new label in the list and the chain;
    // throws when the save fails.
    static QCoro::Task<> saveAction(state::Container* ref);
    // The selected node as the tree holds it now.
    static std::optional<TreeChild> selectedNode(state::Container& ref);

private:
    QCoro::Task<> reselect(PageContext context, QPointer<QWidget> view, QString sandbox) const;

    bool m_reselectAccessedSite;
};

} // namespace halix::ui
