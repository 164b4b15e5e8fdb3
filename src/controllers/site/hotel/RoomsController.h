#pragma once

#include "controllers/site/hotel/HotelRoomController.h"
#include "state/Holder.h"

#include <QList>

namespace halix {

// The room lines of the hotel section.
class RoomsController : public state::Holder<QList<models::Room>>
{
public:
    explicit RoomsController(state::Container& container)
        : Holder(container.get(hotelRoomControllerProvider).get().allRooms),
          m_hotel(container.get(hotelRoomControllerProvider))
    {
        m_subscription = m_hotel.listen([this] { set(m_hotel.get().allRooms); });
    }

    const QList<models::Room>& rooms() const { return get(); }

    // Writes a copy of the hotel section with the room list replaced.
    bool updateState(QList<models::Room> rooms)
    {
        models::HotelRoom next = m_hotel.get();
        next.allRooms = std::move(rooms);
        return m_hotel.updateState(std::move(next));
    }

private:
    HotelRoomController& m_hotel;
    state::Subscription m_subscription;
};

inline const state::Provider<RoomsController> roomsControllerProvider{
    .name = "roomsController", .create = [](state::Container& c) { return std::make_unique<RoomsController>(c); }};

} // namespace halix
