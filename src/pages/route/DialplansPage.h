#pragma once

#include "components/VerticalMenu.h"
#include "models/dialplan/Dialplan.h"
#include "pages/abstract/SplitPage.h"

#include <functional>

namespace halix {
// What the list page's dialogs show of a dialplan: its label (found by argument lookup).
inline QString rowText(const Dialplan& dialplan)
{
    return dialplan.label;
}
} // namespace halix

namespace halix::ui {

// The site's dialplans: add, delete, open in the editor, and the selected one's name,
// allowed users and usages.
class DialplansPage : public SplitPage<Dialplan>
{
public:
    // The menu's categories for the signed-in account: a usage button opens the first page of
    // the menu with the usage's title key.
    using MenuLookup = std::function<QList<MenuCategory>(state::Container&)>;

    explicit DialplansPage(MenuLookup menu = {}) : m_menu(std::move(menu)) {}

    QString pageId() const override;
    QString title() const override { return QStringLiteral("dialplans"); }
    QString icon() const override { return QStringLiteral("hierarchy"); }

    QList<TableColumn<Dialplan>> getColumns(const PageContext& context) const override;
    QList<Dialplan> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const Dialplan& row, qsizetype position) const override;
    std::function<void(const PageContext&, const Dialplan&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QList<RowAction> getActionWidgetsImpl(const PageContext& context, const Dialplan* row) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, Dialplan dialplan) const override;

    // Makes the first menu page titled `pageTitle` the current page; false when the menu
    // lists none.
    bool openUsagePage(state::Container& ref, const QString& pageTitle) const;

private:
    MenuLookup m_menu;
};

} // namespace halix::ui
