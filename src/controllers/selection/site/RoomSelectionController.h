#pragma once

#include "controllers/selection/SelectionController.h"
#include "controllers/site/hotel/RoomsController.h"

#include <optional>

namespace halix {

// The room line selected on the hotel page, held by `sip`.
class RoomSelectionController : public SelectionController<QString>
{
public:
    explicit RoomSelectionController(state::Container& container)
        : m_rooms(container.get(roomsControllerProvider)), m_keep(m_rooms.listen([] {}))
    {}

    // Selects the room; selecting the selected room again clears the selection.
    void selectRoom(const models::Room& room) { toggle(room.sip); }

    std::optional<models::Room> selectedRoom() const
    {
        if (!hasSelection())
            return std::nullopt;
        for (const models::Room& room : m_rooms.rooms())
            if (room.sip == *get())
                return room;
        return std::nullopt;
    }

    // Replaces the first room with the same `sip` and writes the list; a `sip` that no room
    // has writes nothing.
    void updateState(const models::Room& room)
    {
        QList<models::Room> list = m_rooms.rooms();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (std::as_const(list)[i].sip == room.sip) {
                list[i] = room;
                m_rooms.updateState(std::move(list));
                return;
            }
    }

private:
    RoomsController& m_rooms;
    state::Subscription m_keep; // the list holder lives as long as the selection
};

inline const state::Provider<RoomSelectionController> roomSelectionControllerProvider{
    .name = "roomSelectionController",
    .create = [](state::Container& c) { return std::make_unique<RoomSelectionController>(c); }};

} // namespace halix
