#pragma once

#include "models/Favourite.h"
#include "pages/abstract/SplitPage.h"

namespace halix::ui {

// The starred modules of every dialplan, each editable with its own form. No footer: modules
// are starred and unstarred in the editor.
class FavouritesPage : public SplitPage<models::Favourite>
{
public:
    QString pageId() const override { return QStringLiteral("FavouritesPage"); }
    QString title() const override { return QStringLiteral("favourites"); }
    QString icon() const override { return QStringLiteral("star"); }

    QList<TableColumn<models::Favourite>> getColumns(const PageContext& context) const override;
    QList<models::Favourite> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const models::Favourite& row, qsizetype) const override { return row.toString(); }
    std::function<void(const PageContext&, const models::Favourite&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QWidget* getFooter(const PageContext& context, ListPageView& view) const override;
};

} // namespace halix::ui
