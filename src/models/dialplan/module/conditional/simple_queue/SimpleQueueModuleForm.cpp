/*
 * Builds the edit form of the queue: a general page and a configuration page with music, longest
 * wait and call limit. The callbacks of both limits end in the same helper, which drops the target
 * of the limit exit once neither limit is left.
 */
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"

#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

namespace {

// The limit exit stays while either limit is set; the other limit is read from the module
// as it is when the change applies.
void keepExitWhileLimited(SimpleQueueModule& m)
{
    // With `maxTime` 30 and `maxCalls` 5, setting the time to 0 keeps the target; setting the
    // calls to 0 as well clears it.
    if (m.maxTime == 0 && m.maxCalls == 0)
        m.onFalse = QString();
}
} // namespace

ModuleConfig SimpleQueueModule::getConfig(const ModuleFormContext& context) const
{
    using F = ModuleFormFields;
    // Steps of 15 seconds; the top value 1185 is 79 steps, or 19 minutes 45 seconds.
    const DurationSpec waiting{
        .min = 0, .max = 1185, .step = 15, .withUnlimited = true, .shortForm = true, .search = false};
    QList<ModuleControl> configuration{
        F::musicChoice(
            QStringLiteral("predec"), QStringLiteral("shared.music"), predec, context,
            writeAs<SimpleQueueModule, QString>([](SimpleQueueModule& m, const QString& v) { m.predec = v; })),
        F::durationChoice(QStringLiteral("maxTime"), QStringLiteral("shared.max_duration"), maxTime, waiting,
                          writeAs<SimpleQueueModule, QString>([](SimpleQueueModule& m, const QString& v) {
                              // Written before the helper runs, which would otherwise judge by the
                              // old limit.
                              m.maxTime = F::seconds(v);
                              keepExitWhileLimited(m);
                          })),
        F::numberChoice(QStringLiteral("maxCalls"), QStringLiteral("dialplans.modules.simple_queue.max_calls"), 0, 50,
                        maxCalls, QStringLiteral("shared.unlimited"),
                        writeAs<SimpleQueueModule, QString>([](SimpleQueueModule& m, const QString& v) {
                            // Same order as for the time: first the new value, then the check of
                            // both limits.
                            m.maxCalls = v.toLongLong();
                            keepExitWhileLimited(m);
                        })),
    };
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration}},
            1};
}

} // namespace halix
