#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/conferences/ConferencesController.h"

#include <optional>

namespace halix {

// The conference room selected on the conferences page, held by `conferenceChannel`.
class ConferencesSelectionController : public SelectionController<qint64>
{
public:
    explicit ConferencesSelectionController(state::Container& container)
        : m_conferences(container.get(conferencesControllerProvider)), m_keep(m_conferences.listen([] {}))
    {}

    // Selects the room, or clears the selection; not a toggle.
    void selectConference(const std::optional<models::ConferenceConfig>& conference)
    {
        if (conference)
            select(conference->conferenceChannel);
        else
            resetSelection();
    }

    std::optional<models::ConferenceConfig> selectedConference() const
    {
        if (!hasSelection())
            return std::nullopt;
        for (const models::ConferenceConfig& conference : m_conferences.conferences())
            if (conference.conferenceChannel == *get())
                return conference;
        return std::nullopt;
    }

    // Replaces the first room with the same channel and writes the list; a channel that no
    // room has writes nothing.
    void updateState(const models::ConferenceConfig& conference)
    {
        QList<models::ConferenceConfig> list = m_conferences.conferences();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (std::as_const(list)[i].conferenceChannel == conference.conferenceChannel) {
                list[i] = conference;
                m_conferences.updateState(std::move(list));
                return;
            }
    }

private:
    ConferencesController& m_conferences;
    state::Subscription m_keep; // the list holder lives as long as the selection
};

inline const state::Provider<ConferencesSelectionController> conferencesSelectionControllerProvider{
    .name = "conferencesSelectionController",
    .create = [](state::Container& c) { return std::make_unique<ConferencesSelectionController>(c); }};

} // namespace halix
