#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"

#include "models/dialplan/form/ModuleFormRows.h"

namespace halix {

namespace {
using M = OfficeHoursModule;
using F = ModuleFormFields;
using R = ModuleFormRows;

const QString kList = QStringLiteral("businessHours");
constexpr int kBoxHeight = 320;

// The button of a slot's start or end: the time picker opens on its time and the answer
// replaces that time of row `i`, while the row still holds `shown`. A time that does not
// read as one opens nothing.
ModuleControl timeButton(qsizetype i, const BusinessTime& shown, QString BusinessTime::*member, const QString& field)
{
    const QString& text = shown.*member;
    const auto parsed = M::parseTimeText(text);
    if (!parsed) {
        auto inert = R::button(R::rowId(kList, i, field), text, std::nullopt, {});
        inert.translateLabel = false;
        return inert;
    }
    ModuleFormAction action;
    action.dialog = ModuleFormAction::Dialog::Time;
    action.time = QTime(parsed->first, parsed->second);
    action.write = answerIf<M>([i, shown, member](M& m, const ActionAnswer& answer, QStringList&) {
        if (!R::holds(m.businessHours, i, shown) || !answer.time.isValid())
            return false;
        m.businessHours[i].*member = M::timeText(answer.time.hour(), answer.time.minute());
        return true;
    });
    auto button = R::asking(R::rowId(kList, i, field), text, std::nullopt, std::move(action));
    button.translateLabel = false;
    return button;
}

ModuleControl slotRow(const M& module, qsizetype i)
{
    const BusinessTime& shown = module.businessHours[i];
    QList<ControlEntry> days;
    for (const char* day : M::kDays)
        days.append({QString::fromLatin1(day), FormText::key(QStringLiteral("shared.days.") + QLatin1String(day))});
    auto day = F::choice(R::rowId(kList, i, QStringLiteral("day")), QString(), days, shown.day, false,
                         writeIf<M, QString>([i](M& m, const QString& v) {
                             if (i >= m.businessHours.size())
                                 return false;
                             m.businessHours[i].day = v;
                             return true;
                         }));
    day.translateLabel = false;

    auto times = F::row(R::rowId(kList, i, QStringLiteral("times")),
                        {timeButton(i, shown, &BusinessTime::hourFrom, QStringLiteral("hourFrom")),
                         timeButton(i, shown, &BusinessTime::hourTo, QStringLiteral("hourTo"))});
    times.look.vertical = true;

    auto active = F::switchField(R::rowId(kList, i, QStringLiteral("active")), QString(), shown.active,
                                 writeIf<M, bool>([i](M& m, bool on) {
                                     if (i >= m.businessHours.size())
                                         return false;
                                     m.businessHours[i].active = on;
                                     return true;
                                 }));
    active.translateLabel = false;
    auto remove = R::asking(
        R::rowId(kList, i, QStringLiteral("delete")), QString(), SVGIcon::delete_,
        R::deletion(FormText::key(QStringLiteral("shared.confirm_delete")), R::removeRow(&M::businessHours, i, shown)));
    auto state = F::row(R::rowId(kList, i, QStringLiteral("state")), {active, remove});
    state.look.vertical = true;

    return F::row(R::rowId(kList, i), {day, times, state});
}
} // namespace

ModuleConfig OfficeHoursModule::getConfig(const ModuleFormContext&) const
{
    QList<ModuleControl> rows;
    for (qsizetype i = 0; i < businessHours.size(); ++i)
        rows.append(slotRow(*this, i));
    auto list = R::rowList(kList, rows);
    list.look.framed = true;
    list.look.height = kBoxHeight;
    auto add = R::button(QStringLiteral("add"), QStringLiteral("shared.add"), SVGIcon::add,
                         writeIf<M, std::monostate>([](M& m, std::monostate) {
                             m.businessHours.append(nextBusinessTime(m.businessHours));
                             return true;
                         }));
    add.look.centered = true;
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, {list, add}}},
            1};
}

} // namespace halix
