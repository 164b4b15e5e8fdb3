#pragma once

#include "controllers/site/SectionController.h"

namespace halix {

// The hotel section of the site document: its settings and its room lines.
class HotelRoomController : public SectionController<&models::AccountConfig::hotelRoom>
{
public:
    explicit HotelRoomController(state::Container& container);

    // Appends a room with the first free number (see HotelUtils), the interface language
    // ("fr" while it loads or after it failed) and a new password, and writes the section.
    models::Room addNewRoom();

    // Removes the first room with that `sip` and writes the section.
    void deleteRoom(const models::Room& room);

private:
    state::Container& m_root;
};

inline const state::Provider<HotelRoomController> hotelRoomControllerProvider{
    .name = "hotelRoomController",
    .create = [](state::Container& c) { return std::make_unique<HotelRoomController>(c); }};

} // namespace halix
