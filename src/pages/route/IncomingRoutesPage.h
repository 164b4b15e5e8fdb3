#pragma once

#include "controllers/selection/site/InboundRoutesSelectionController.h"
#include "models/IncomingRoute.h"
#include "pages/abstract/HeldListPage.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// One row of the routes table: the route and its position in the list (routes may repeat).
struct RouteRow
{
    qsizetype position = 0;
    models::IncomingRoute route;

    // How the deletion confirmation names the route.
    QString toString() const { return route.label; }
    qsizetype key() const { return position; }
    bool operator==(const RouteRow&) const = default;
};

using RoutesListPage =
    HeldListPage<TablePage<RouteRow>, inboundRoutesControllerProvider, &InboundRoutesController::routes,
                 inboundRoutesSelectionControllerProvider, RowTap::toggles>;

// The inbound routes: which external numbers go to which dialplan, or to conferencing.
class IncomingRoutesPage : public RoutesListPage
{
public:
    IncomingRoutesPage() : RoutesListPage(true, false) {}

    QString pageId() const override { return QStringLiteral("IncomingRoutesPage"); }
    QString title() const override { return QStringLiteral("inbound_routes"); }
    QString icon() const override { return QStringLiteral("route"); }

    QList<TableColumn<RouteRow>> getColumns(const PageContext& context) const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, RouteRow row) const override;
};

} // namespace halix::ui
