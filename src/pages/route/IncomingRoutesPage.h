#pragma once

#include "models/IncomingRoute.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// One row of the routes table: the route and its position in the list (routes may repeat).
struct RouteRow
{
    qsizetype position = 0;
    models::IncomingRoute route;

    // How the deletion confirmation names the route.
    QString toString() const { return route.label; }
    bool operator==(const RouteRow&) const = default;
};

// The inbound routes: which external numbers go to which dialplan, or to conferencing.
class IncomingRoutesPage : public TablePage<RouteRow>
{
public:
    IncomingRoutesPage() : TablePage(true, false) {}

    QString pageId() const override { return QStringLiteral("IncomingRoutesPage"); }
    QString title() const override { return QStringLiteral("inbound_routes"); }
    QString icon() const override { return QStringLiteral("route"); }

    QList<TableColumn<RouteRow>> getColumns(const PageContext& context) const override;
    QList<RouteRow> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const RouteRow& row, qsizetype position) const override { return QString::number(position); }
    std::function<void(const PageContext&, const RouteRow&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, RouteRow row) const override;
};

} // namespace halix::ui
