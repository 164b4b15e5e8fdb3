/*
 * Adds and removes room lines by changing a copy of the whole hotel section and writing it back,
 * so the section's other settings are carried along. A new room's number is the base for its SIP
 * account and its display name.
 */
#include "controllers/site/hotel/HotelRoomController.h"

#include "controllers/LanguageController.h"
#include "i18n/Translation.h"
#include "utils/Console.h"
#include "utils/PasswordUtils.h"
#include "utils/site/HotelUtils.h"

namespace halix {

using models::Room;

HotelRoomController::HotelRoomController(state::Container& container) : SectionController(container), m_root(container)
{}

Room HotelRoomController::addNewRoom()
{
    const auto& language = m_root.get(languageControllerProvider).get();
    // Stays in place unless a loaded language replaces it below.
    QString code = QStringLiteral("fr");
    if (language.hasError())
        Console::write(QStringLiteral("HotelRoomController.addNewRoom LanguageController error : ") + *language.error);
    else if (!language.loading && language.value)
        code = *language.value;

    const auto doc = document();
    const qint64 n = HotelUtils::firstFreeRoomNumber(get().allRooms);
    Room room;
    room.number = n;
    room.language = code;
    // For context "abc" and number 3 this gives "SIPH_abc_3"; without a document the context part
    // is empty.
    room.sip = QStringLiteral("SIPH_") + (doc ? doc->context : QString()) + QLatin1Char('_') + QString::number(n);
    room.pass = PasswordUtils::generatePassword(11);
    room.affName = getTranslation(QStringLiteral("hotel.room")) + QLatin1Char(' ') + QString::number(n);
    room.port = 1;
    room.isLocal = true;

    models::HotelRoom next = get();
    next.allRooms.append(room);
    updateState(std::move(next));
    return room;
}

void HotelRoomController::deleteRoom(const Room& room)
{
    models::HotelRoom next = get();
    // Rooms are matched by `sip` alone, so the other fields of `room` may be out of date; no match
    // writes nothing.
    for (qsizetype i = 0; i < next.allRooms.size(); ++i)
        if (next.allRooms.at(i).sip == room.sip) {
            next.allRooms.removeAt(i);
            updateState(std::move(next));
            return;
        }
}

} // namespace halix
