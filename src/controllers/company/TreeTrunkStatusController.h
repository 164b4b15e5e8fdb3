#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace halix {

// The registration status of a site's outgoing trunk, as last asked for.
struct TrunkStatus
{
    QString sandbox;
    std::optional<QString> text; // none while awaited and after a failure
    bool operator==(const TrunkStatus&) const = default;
};

// Asks for a trunk's registration status. Only the answer to the latest request is held, so
// a reply for another site or a superseded one is dropped.
class TreeTrunkStatusController : public state::Holder<std::optional<TrunkStatus>>
{
public:
    explicit TreeTrunkStatusController(state::Container& container) : m_root(container) {}
    ~TreeTrunkStatusController() override { m_alive.reset(); }

    // The status text of the site's trunk; none when the request failed. Never throws.
    QCoro::Task<std::optional<QString>> getStatus(QString sandbox);

    // The held text when it is that site's.
    std::optional<QString> statusFor(const QString& sandbox) const
    {
        return get() && get()->sandbox == sandbox ? get()->text : std::nullopt;
    }

private:
    state::Container& m_root;
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const state::Provider<TreeTrunkStatusController> treeTrunkStatusControllerProvider{
    .name = "treeTrunkStatusController",
    .create = [](state::Container& c) { return std::make_unique<TreeTrunkStatusController>(c); }};

} // namespace halix
