/*
 * Builds the settings form of the wait step: the stored text is tested for being whole seconds,
 * shown in a duration picker and written back as decimal digits.
 */
#include "models/dialplan/module/classic/wait/WaitModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

#include <QRegularExpression>

namespace halix {

namespace {
const QRegularExpression& decimal()
{
    // With at most 15 digits, a text that matches fits the 64-bit result of toLongLong().
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,15}$"));
    return re;
}
} // namespace

ModuleConfig WaitModule::getConfig(const ModuleFormContext&) const
{
    using F = ModuleFormFields;
    DurationSpec spec;
    spec.min = 0;
    spec.max = 150;
    spec.step = 5;
    spec.withUnlimited = true;
    spec.search = false;
    // A text such as "5s" fails here and gives the picker 0, the value for unlimited; the block
    // after the picker then puts the stored text in its place.
    const bool whole = decimal().match(waitTime).hasMatch();
    auto picker = F::durationChoice(QStringLiteral("waitTime"), QStringLiteral("shared.max_duration"),
                                    whole ? waitTime.toLongLong() : 0, spec,
                                    writeAs<WaitModule, QString>([](WaitModule& m, const QString& key) {
                                        m.waitTime = QString::number(F::seconds(key));
                                    }));
    if (!whole) {
        // Not a whole number of seconds: shown as stored until an entry is chosen.
        picker.value = waitTime;
        picker.ownText = FormText::plain(waitTime);
    }
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), picker, F::noteField(*this, 3)}}}, 0};
}

} // namespace halix
