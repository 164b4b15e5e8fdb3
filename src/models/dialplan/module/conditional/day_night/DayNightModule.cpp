/*
 * Reads and writes the day/night branch and converts between the stored number and the switch's
 * whole code, which differ by a leading "*".
 */
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"

namespace halix {

ModuleFieldList<DayNightModule> DayNightModule::ownFields()
{
    using M = DayNightModule;
    return {
        json::custom<M>(
            "Number", json::Presence::Defaulted,
            [](M& m, const json::Json* v) {
                // A missing field and a null one both give the default.
                if (!v || v->is_null()) {
                    m.number = kDefaultNumber;
                    return;
                }
                // A read error is thrown on with "Number" added, so that it tells which field
                // failed.
                try {
                    m.number = numberFromText(json::Codec<QString>::read(*v));
                } catch (const json::ReadError& e) {
                    throw e.under(QStringLiteral("Number"));
                }
            },
            [](const M& m) { return json::Codec<QString>::write(m.number); }),
        json::optional<M>("Internal", &ConditionalModule::onTrue),
        json::optional<M>("External", &ConditionalModule::onFalse),
    };
}

QString DayNightModule::numberFromText(const QString& text)
{
    // A lone "*" is kept, as removing it would leave an empty number; "52" passes unchanged.
    return text.size() > 1 && text.startsWith(u'*') ? text.mid(1) : text;
}

QString DayNightModule::codeOfNumber(const QString& number)
{
    // Adds the "*" without looking, so `number` must not have one already.
    return QLatin1Char('*') + number;
}

} // namespace halix
