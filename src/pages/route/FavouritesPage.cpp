/*
 * Lists the favourite modules found in the dialplans and shows the selected one in an editable
 * view on a painted card. The page stores no favourites: getData() derives them from the dialplans
 * controller's list on each call. listenData() therefore follows the dialplans as well as a
 * separate refresh controller. A favourite's toString() is its identity, both as the row key and
 * in the check for the current selection.
 */
#include "pages/route/FavouritesPage.h"

#include "components/Kit.h"
#include "components/PlainScrollArea.h"
#include "components/dialplan/ModuleView.h"

#include "controllers/selection/site/FavouritesSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/favourites/FavouritesRefreshController.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halix::ui {

using models::Favourite;

namespace {

// The card under a favourite's module view: rounded, with an inner shadow.
class FavouriteCard : public QWidget
{
public:
    static constexpr int kWidth = 512;
    static constexpr int kRadius = 20;

    // The card is exactly as high as the module view placed on it, so only the width leaves a
    // margin.
    FavouriteCard() { setFixedSize(kWidth, ModuleView::kHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(shape, palette().color(QPalette::Window));
        // Clipping to the rounded shape keeps the shadow strokes from spilling over the corners.
        painter.setClipPath(shape);
        // Darker towards the edge, fading inwards.
        QColor shadow = color(colors::darkSlate);
        constexpr int kDepth = 8;
        for (int i = 0; i < kDepth; ++i) {
            // The opacity falls with the square of the depth: 0.35 for the outermost ring, 0.35 *
            // 0.25 = 0.0875 at i = 4 and about 0.005 at i = 7.
            shadow.setAlphaF(0.35 * (1.0 - double(i) / kDepth) * (1.0 - double(i) / kDepth));
            painter.setPen(QPen(shadow, 1.5));
            // Half the 1.5 pen width, so the outer edge of the first stroke lies on the card's
            // edge. Each further ring moves in by one pixel, less than the pen's width, so the
            // rings overlap without gaps.
            const qreal inset = 0.75 + i;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius - i * 0.5,
                                    kRadius - i * 0.5);
        }
    }
};

} // namespace

QList<TableColumn<Favourite>> FavouritesPage::getColumns(const PageContext&) const
{
    using Column = TableColumn<Favourite>;
    Column name;
    name.label = translate(QStringLiteral("shared.name"));
    name.width = 180;
    // The value and the painted text are the same label, so the cell shows what the column reports
    // as its value.
    name.valueGetter = [](const Favourite& row) { return TableValue(row.displayLabel()); };
    name.cellPainter = [](const Favourite& row) {
        TableCell cell;
        cell.text = row.displayLabel();
        // A favourite without a module is still listed, only without an icon.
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
    // Two listeners need the same callback, so it is moved once into shared storage that both of
    // them hold.
    auto shared = std::make_shared<std::function<void()>>(std::move(changed));
    // The caller gets a single subscription back, so this one is captured by the other listener's
    // callback below. It lives as long as that callback does; without the capture it would be
    // dropped when this method returns.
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
        // Choosing the row that is already selected leaves the selection untouched.
        if (!selection.isSelected(row.toString()))
            selection.selectFavourite(row);
    };
}

QWidget* FavouritesPage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    const auto favourite = ref.get(favouritesSelectionControllerProvider).selectedFavourite();
    // With nothing selected, the caller still gets a widget to place.
    if (!favourite)
        return new QWidget;
    auto* area = new QWidget;
    auto* centre = new QVBoxLayout(area);
    centre->setAlignment(Qt::AlignCenter);
    // The module as a tablet of its own on its card: header and form, edits written to its
    // dialplan.
    auto* card = new FavouriteCard;
    card->setObjectName(QStringLiteral("favouriteCard"));
    auto& selection = ref.get(favouritesSelectionControllerProvider);
    auto* view = new ModuleView(ref, selection, favourite->module->name, true, favourite->dialplanName, card);
    view->setObjectName(QStringLiteral("favouriteModule"));
    // Centred across the card; the top stays at 0 because the heights are equal.
    view->move((FavouriteCard::kWidth - ModuleView::kWidth) / 2, 0);
    centre->addWidget(card);
    // A window lower than the card scrolls it.
    return new PlainScrollArea(area);
}

// Returns an empty widget of height 0 in place of a footer, so that the caller has a widget but no
// space is taken up.
QWidget* FavouritesPage::getFooter(const PageContext&, ListPageView&) const
{
    auto* none = new QWidget;
    none->setObjectName(QStringLiteral("noFooter"));
    none->setFixedHeight(0);
    return none;
}

} // namespace halix::ui
