#include "pages/route/FavouritesPage.h"

#include "components/dialplan/ModuleView.h"

#include "controllers/selection/site/FavouritesSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/favourites/FavouritesRefreshController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

using models::Favourite;

QList<TableColumn<Favourite>> FavouritesPage::getColumns(const PageContext&) const
{
    using Column = TableColumn<Favourite>;
    Column name;
    name.label = translate(QStringLiteral("shared.name"));
    name.width = 180;
    name.valueGetter = [](const Favourite& row) { return TableValue(row.displayLabel()); };
    name.cellPainter = [](const Favourite& row) {
        TableCell cell;
        cell.text = row.displayLabel();
        if (row.module)
            cell.icon = row.module->icon();
        return cell;
    };
    return {name};
}

QList<Favourite> FavouritesPage::getData(state::Container& ref) const
{
    return Favourite::fromDialplans(ref.get(dialplansControllerProvider).list());
}

state::Subscription FavouritesPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    auto shared = std::make_shared<std::function<void()>>(std::move(changed));
    auto dialplans =
        std::make_shared<state::Subscription>(ref.get(dialplansControllerProvider).listen([shared] { (*shared)(); }));
    return ref.get(favouritesRefreshControllerProvider).listen([shared, dialplans] { (*shared)(); });
}

SelectionSource FavouritesPage::getSelectionProvider() const
{
    return SelectionSource::of(favouritesSelectionControllerProvider);
}

std::function<void(const PageContext&, const Favourite&)> FavouritesPage::onSelectedImpl() const
{
    return [](const PageContext& context, const Favourite& row) {
        auto& selection = context.container().get(favouritesSelectionControllerProvider);
        if (!selection.isSelected(row.toString()))
            selection.selectFavourite(row);
    };
}

QWidget* FavouritesPage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    const auto favourite = ref.get(favouritesSelectionControllerProvider).selectedFavourite();
    auto* area = new QWidget;
    if (!favourite)
        return area;
    auto* centre = new QVBoxLayout(area);
    centre->setAlignment(Qt::AlignCenter);
    // The module as a tablet of its own: header and form, edits written to its dialplan.
    auto& selection = ref.get(favouritesSelectionControllerProvider);
    auto* view = new ModuleView(ref, selection, favourite->module->name, true, favourite->dialplanName);
    view->setObjectName(QStringLiteral("favouriteModule"));
    centre->addWidget(view);
    return area;
}

QWidget* FavouritesPage::getFooter(const PageContext&, QWidget* parent) const
{
    auto* none = new QWidget(parent);
    none->setObjectName(QStringLiteral("noFooter"));
    none->setFixedHeight(0);
    return none;
}

} // namespace halix::ui
