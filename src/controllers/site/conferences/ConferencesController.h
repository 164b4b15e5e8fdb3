#pragma once

#include "controllers/site/global/GlobalConfigController.h"
#include "models/ConferenceConfig.h"
#include "state/Holder.h"

#include <QList>

namespace halix {

// The conference rooms, held inside the site-wide settings and written through their holder.
class ConferencesController : public state::Holder<QList<models::ConferenceConfig>>
{
public:
    explicit ConferencesController(state::Container& container);

    const QList<models::ConferenceConfig>& conferences() const { return get(); }

    // Writes a copy of the site-wide settings with the room list replaced.
    bool updateState(QList<models::ConferenceConfig> conferences);

    // Appends a room numbered one above the highest channel (1 for the first), with room
    // for 10 callers and no video mode or prompt, and writes the list.
    models::ConferenceConfig addNewConference();

    // Removes the first room with that channel and writes the list.
    void deleteConference(const models::ConferenceConfig& conference);

    // One above the highest channel of the list, 1 when it is empty.
    static qint64 nextChannel(const QList<models::ConferenceConfig>& conferences);

private:
    GlobalConfigController& m_global;
    state::Subscription m_subscription;
};

inline const state::Provider<ConferencesController> conferencesControllerProvider{
    .name = "conferencesController",
    .create = [](state::Container& c) { return std::make_unique<ConferencesController>(c); }};

} // namespace halix
