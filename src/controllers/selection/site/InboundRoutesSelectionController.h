#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"

#include <optional>

namespace halix {

// The route selected on the inbound routes page, held by its position in the list (routes
// may be identical). A position the list no longer has clears the selection.
class InboundRoutesSelectionController : public SelectionController<qsizetype>
{
public:
    explicit InboundRoutesSelectionController(state::Container& container)
        : m_routes(container.get(inboundRoutesControllerProvider))
    {
        m_keep = m_routes.listen([this] {
            if (hasSelection() && *get() >= m_routes.routes().size())
                resetSelection();
        });
    }

    // Tapping the selected row clears the selection; any other row becomes the selection.
    void selectRoute(qsizetype position) { toggle(position); }

    std::optional<models::IncomingRoute> selectedRoute() const
    {
        if (!hasSelection() || *get() < 0 || *get() >= m_routes.routes().size())
            return std::nullopt;
        return m_routes.routes().at(*get());
    }

    // Writes `route` at the selected position; without a selection nothing is written.
    void updateState(const models::IncomingRoute& route)
    {
        if (!selectedRoute())
            return;
        QList<models::IncomingRoute> list = m_routes.routes();
        list[*get()] = route;
        m_routes.updateState(std::move(list));
    }

private:
    InboundRoutesController& m_routes;
    state::Subscription m_keep; // the list holder lives as long as the selection
};

inline const state::Provider<InboundRoutesSelectionController> inboundRoutesSelectionControllerProvider{
    .name = "inboundRoutesSelectionController",
    .create = [](state::Container& c) { return std::make_unique<InboundRoutesSelectionController>(c); }};

} // namespace halix
