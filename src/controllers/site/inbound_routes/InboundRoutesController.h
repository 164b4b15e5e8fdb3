#pragma once

#include "controllers/site/SectionController.h"

#include <QList>

namespace halix {

// The inbound routes section. Routes have no key and may be identical, so a row is named by
// its position in the list.
class InboundRoutesController : public SectionController<&models::AccountConfig::incomingRoutes>
{
public:
    explicit InboundRoutesController(state::Container& container);
    using SectionController::updateState;

    const QList<models::IncomingRoute>& routes() const { return get().allRoutes; }
    bool updateState(QList<models::IncomingRoute> routes)
    {
        return updateState(models::IncomingRoutes{std::move(routes)});
    }

    // Appends a route to a dialplan labelled `label`, in the interface language ("fr" while
    // it loads or after it failed), and writes the list. Returns the new route's position.
    qsizetype addNewRoute(const QString& label);

    // Removes the route at `position` and writes the list; out of range writes nothing.
    void deleteRoute(qsizetype position);

private:
    state::Container& m_root;
};

inline const state::Provider<InboundRoutesController> inboundRoutesControllerProvider{
    .name = "inboundRoutesController",
    .create = [](state::Container& c) { return std::make_unique<InboundRoutesController>(c); }};

} // namespace halix
