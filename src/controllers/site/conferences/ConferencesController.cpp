/*
 * Mirrors the conference list of the site-wide settings. The listener copies the list again at
 * each notification of the settings holder, and adding or deleting a room edits a copy and sends
 * it through that holder, so a change comes back here by the listener.
 */
#include "controllers/site/conferences/ConferencesController.h"

#include <algorithm>

namespace halix {

using models::ConferenceConfig;

ConferencesController::ConferencesController(state::Container& container)
    : Holder(container.get(globalConfigControllerProvider).get().conferences),
      m_global(container.get(globalConfigControllerProvider))
{
    m_subscription = m_global.listen([this] { set(m_global.get().conferences); });
}

bool ConferencesController::updateState(QList<ConferenceConfig> conferences)
{
    models::GlobalAccountConfig next = m_global.get();
    next.conferences = std::move(conferences);
    return m_global.updateState(std::move(next));
}

qint64 ConferencesController::nextChannel(const QList<ConferenceConfig>& conferences)
{
    // Starting from 0 makes the first room 1. Gaps are not filled: channels 1, 2 and 7 give 8.
    qint64 highest = 0;
    for (const ConferenceConfig& conference : conferences)
        highest = std::max(highest, conference.conferenceChannel);
    return highest + 1;
}

ConferenceConfig ConferencesController::addNewConference()
{
    ConferenceConfig conference;
    conference.conferenceChannel = nextChannel(get());
    conference.maxCall = 10;
    QList<ConferenceConfig> next = get();
    next.append(conference);
    updateState(std::move(next));
    return conference;
}

void ConferencesController::deleteConference(const ConferenceConfig& conference)
{
    QList<ConferenceConfig> next = get();
    // Rooms match by channel alone. The loop must end after the write, since `next` has been moved
    // from; without a match nothing is written.
    for (qsizetype i = 0; i < next.size(); ++i)
        if (next.at(i).conferenceChannel == conference.conferenceChannel) {
            next.removeAt(i);
            updateState(std::move(next));
            return;
        }
}

} // namespace halix
