/*
 * Answers questions about the telephone features from one constant table that holds the name,
 * default code and translation key of each. Lookups by enum value index the table directly, while
 * a lookup by name scans it. Both depend on the table having its rows in the order of the enum.
 */
#include "models/FunctionKey.h"

#include <array>

namespace halix::models {

namespace {

// The texts are string literals, so the pointers stay valid for the whole run and the table can be
// constexpr.
struct Row
{
    FunctionKeyEnum key;
    const char* name;
    const char* code;
    const char* label;
};

// Rows must follow the order of FunctionKeyEnum, since row() uses the enum value as index. A new
// member needs its row at the same position and a larger array size; a row out of place would give
// one feature the code of another. The names keep their spelling, such as "personnalVM", because
// they are matched exactly.
constexpr std::array<Row, 25> kRows{{
    {FunctionKeyEnum::intercept, "intercept", "*8", "internal_codes.intercept"},
    {FunctionKeyEnum::groupIntercept, "groupIntercept", "*8*", "internal_codes.group_intercept"},
    {FunctionKeyEnum::park, "park", "*10", "internal_codes.park"},
    {FunctionKeyEnum::unPark, "unPark", "*11", "internal_codes.unpark"},
    {FunctionKeyEnum::firmVM, "firmVM", "*96", "internal_codes.company_voicemail"},
    {FunctionKeyEnum::personnalVM, "personnalVM", "*97", "internal_codes.personal_voicemail"},
    {FunctionKeyEnum::remoteVm, "remoteVm", "*98", "internal_codes.remote_voicemail"},
    {FunctionKeyEnum::removeAllTransfert, "removeAllTransfert", "**73", "internal_codes.remove_all_transfers"},
    {FunctionKeyEnum::hideNumber, "hideNumber", "*31", "internal_codes.hide_number"},
    {FunctionKeyEnum::echoTest, "echoTest", "*43", "internal_codes.echo_test"},
    {FunctionKeyEnum::transfert, "transfert", "*72", "internal_codes.transfer"},
    {FunctionKeyEnum::removeTransfer, "removeTransfer", "*73", "internal_codes.remove_transfer"},
    {FunctionKeyEnum::clock, "clock", "*90", "internal_codes.clock"},
    {FunctionKeyEnum::ownNumber, "ownNumber", "*91", "internal_codes.own_number"},
    {FunctionKeyEnum::intercom, "intercom", "*12", "internal_codes.intercom"},
    {FunctionKeyEnum::wackUp, "wackUp", "*61", "internal_codes.alarm_clock"},
    {FunctionKeyEnum::checkIn, "checkIn", "*74", "internal_codes.check_in"},
    {FunctionKeyEnum::checkOut, "checkOut", "*75", "internal_codes.check_out"},
    {FunctionKeyEnum::roomClean, "roomClean", "*76", "internal_codes.room_cleaning"},
    {FunctionKeyEnum::cleaningOk, "cleaningOk", "*70", "internal_codes.cleaning_ok"},
    {FunctionKeyEnum::cleaningToDo, "cleaningToDo", "*71", "internal_codes.cleaning_todo"},
    {FunctionKeyEnum::conferenceVideo, "conferenceVideo", "*92", "internal_codes.video_conference"},
    {FunctionKeyEnum::chanSpy, "chanSpy", "*13", "internal_codes.chan_spy"},
    {FunctionKeyEnum::chanTrf, "chanTrf", "*15", "internal_codes.call_pickup"},
    {FunctionKeyEnum::whisper, "whisper", "*14", "internal_codes.whisper"},
}};

// The key must be a real member, as the index is not checked. For example, park has the value 2
// and so picks the third row, with "*10".
const Row& row(FunctionKeyEnum key)
{
    return kRows[std::size_t(key)];
}

} // namespace

const QList<FunctionKeyEnum>& FunctionKey::values()
{
    // Filled by the lambda on the first call, in table order; later calls return the same list, so
    // the reference stays valid.
    static const QList<FunctionKeyEnum> all = [] {
        QList<FunctionKeyEnum> made;
        for (const Row& r : kRows)
            made.append(r.key);
        return made;
    }();
    return all;
}

QString FunctionKey::name(FunctionKeyEnum key)
{
    return QString::fromLatin1(row(key).name);
}

QString FunctionKey::defaultCode(FunctionKeyEnum key)
{
    return QString::fromLatin1(row(key).code);
}

// Gives a translation key such as "internal_codes.park", not the text to show.
QString FunctionKey::labelKey(FunctionKeyEnum key)
{
    return QString::fromLatin1(row(key).label);
}

// Scans the rows in turn; an empty or unknown name matches none of them and gives nullopt.
std::optional<FunctionKeyEnum> FunctionKey::getFromName(const QString& name)
{
    for (const Row& r : kRows)
        if (name == QLatin1String(r.name))
            return r.key;
    return std::nullopt;
}

} // namespace halix::models
