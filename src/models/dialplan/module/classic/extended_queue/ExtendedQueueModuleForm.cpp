/*
 * Builds the edit form of the agent queue. getConfig reads the module's present values into
 * controls, grouped in sections, and gives each control a write that later sets one member on the
 * module it is handed. The small helpers take a pointer to member, so that one function serves
 * many fields of the same type. The writes for the two limits also share a rule that drops the
 * link to the next module once neither limit is set, which matches the condition in getOutputs.
 */
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"

#include "i18n/Translation.h"
#include "models/dialplan/form/ModuleFormFields.h"

namespace halix {

namespace {
using F = ModuleFormFields;

// Offers a music choice for one optional text member. The pointer to member is captured by value,
// so the write stays valid after this call returns. Storing a choice always leaves the optional
// set, even when the chosen text is empty.
ModuleControl music(const char* id, const char* labelKey, const std::optional<QString>& stored,
                    const ModuleFormContext& context, std::optional<QString> ExtendedQueueModule::*field)
{
    return F::musicChoice(
        QString::fromLatin1(id), QString::fromLatin1(labelKey), stored, context,
        writeAs<ExtendedQueueModule, QString>([field](ExtendedQueueModule& m, const QString& v) { m.*field = v; }));
}

// A switch for one bool member. The shown value and the member to write are passed separately, so
// a caller must name the same member in both; a mismatch would still compile and would show one
// setting while changing another.
ModuleControl toggle(const char* id, const char* labelKey, bool value, bool ExtendedQueueModule::*field)
{
    return F::switchField(
        QString::fromLatin1(id), QString::fromLatin1(labelKey), value,
        writeAs<ExtendedQueueModule, bool>([field](ExtendedQueueModule& m, bool v) { m.*field = v; }));
}

// A choice of 0 to 60 seconds in steps of one. The caller names the text for 0 because its meaning
// differs by field: unlimited for ringAgentTime, none for the two pauses.
ModuleControl delay(const char* id, const char* labelKey, qint64 value, const char* zeroKey,
                    qint64 ExtendedQueueModule::*field)
{
    DurationSpec spec{.min = 0,
                      .max = 60,
                      .step = 1,
                      .withUnlimited = true,
                      .unlimitedKey = QString::fromLatin1(zeroKey),
                      .shortForm = false,
                      .search = false};
    // The control hands back text, which F::seconds turns into the number the member holds.
    return F::durationChoice(QString::fromLatin1(id), QString::fromLatin1(labelKey), value, spec,
                             writeAs<ExtendedQueueModule, QString>(
                                 [field](ExtendedQueueModule& m, const QString& v) { m.*field = F::seconds(v); }));
}

// Durations in steps of 15 seconds up to 1185, which is 79 steps or 19 minutes 45 seconds. The
// wait limit and the announcement frequency share it and differ in the key for 0, unlimited for
// the first and never for the second.
DurationSpec quarterSpec(const char* zeroKey)
{
    return {.min = 0,
            .max = 1185,
            .step = 15,
            .withUnlimited = true,
            .unlimitedKey = QString::fromLatin1(zeroKey),
            .shortForm = true,
            .search = false};
}

// The exit stays while either limit is set; the other limit is read from the module as it
// is when the change applies.
void keepExitWhileLimited(ExtendedQueueModule& m)
{
    // With maxTime 30 and maxCall 10, setting maxTime to 0 keeps the link because maxCall is still
    // 10. Setting maxCall to 0 after that clears it, so no link is left behind for an output that
    // getOutputs no longer returns.
    if (m.maxTime == 0 && m.maxCall == 0)
        m.next = QString();
}
} // namespace

ModuleConfig ExtendedQueueModule::getConfig(const ModuleFormContext& context) const
{
    // Taken once here and copied into the agents write below, which therefore does not depend on
    // the context reference outliving this call.
    const QSet<QString> users = F::usernames(context);
    auto limits =
        F::row(QStringLiteral("limits"),
               {F::durationChoice(QStringLiteral("maxTime"), QStringLiteral("shared.max_duration"), maxTime,
                                  quarterSpec("shared.unlimited"),
                                  writeAs<ExtendedQueueModule, QString>([](ExtendedQueueModule& m, const QString& v) {
                                      // The new limit has to be stored before the check, which
                                      // reads both members. In the other order, going from 30 to 0
                                      // would still see 30 and keep the link.
                                      m.maxTime = F::seconds(v);
                                      keepExitWhileLimited(m);
                                  })),
                F::numberChoice(QStringLiteral("maxCall"), QStringLiteral("dialplans.modules.simple_queue.max_calls"),
                                0, 50, maxCall, QStringLiteral("shared.unlimited"),
                                writeAs<ExtendedQueueModule, QString>([](ExtendedQueueModule& m, const QString& v) {
                                    // toLongLong gives 0 for text that is not a number, and 0
                                    // stands for no limit here.
                                    m.maxCall = v.toLongLong();
                                    keepExitWhileLimited(m);
                                }))});
    // The two stack where their labels cannot both show whole side by side.
    limits.look.wraps = true;
    // The limits row is copied into this list, so its look has to be set before this point.
    QList<ModuleControl> configuration{
        music("predec", "global.hold_music", predec, context, &ExtendedQueueModule::predec),
        limits,
        F::enumChoice<extended_queue::Strategy>(
            QStringLiteral("strategy"), QStringLiteral("dialplans.modules.group.call_strategy"), strategy,
            writeAs<ExtendedQueueModule, QString>([](ExtendedQueueModule& m, const QString& v) { m.strategy = v; })),
        F::usersChoice<ExtendedQueueModule>(QStringLiteral("agents"),
                                            QStringLiteral("dialplans.modules.extended_queue.agents"), agents, context,
                                            [users](ExtendedQueueModule& m, const QString& tapped) {
                                                // Works on the agent list of the module being
                                                // changed, not on the list the form was built from,
                                                // so earlier edits are kept.
                                                m.agents = UserSelection::toggle(users, m.agents, tapped);
                                            }),
    };
    // These three share the one-second scale of delay(); the queue's longest wait uses the coarser
    // quarterSpec.
    QList<ModuleControl> delays{
        delay("ringAgentTime", "dialplans.modules.extended_queue.agent_delay", ringAgentTime, "shared.unlimited",
              &ExtendedQueueModule::ringAgentTime),
        delay("pause", "dialplans.modules.extended_queue.delay_before_retry", pause, "shared.none_f",
              &ExtendedQueueModule::pause),
        delay("pauseAfterAgentHangup", "dialplans.modules.extended_queue.delay_after_hangup", pauseAfterAgentHangup,
              "shared.none_f", &ExtendedQueueModule::pauseAfterAgentHangup),
    };
    QList<ModuleControl> conditions{
        toggle("joinIfNoAgent", "dialplans.modules.extended_queue.join_if_no_agent", joinIfNoAgent,
               &ExtendedQueueModule::joinIfNoAgent),
        toggle("quitIfNoAgent", "dialplans.modules.extended_queue.leave_when_empty", quitIfNoAgent,
               &ExtendedQueueModule::quitIfNoAgent),
        toggle("agentAcceptMultipleCalls", "dialplans.modules.extended_queue.accept_multiple_calls",
               agentAcceptMultipleCalls, &ExtendedQueueModule::agentAcceptMultipleCalls),
    };
    // Each switch names one state in which an agent counts as unavailable. The states are stored
    // as separate bools, so any combination can be set, and all four start as true.
    QList<ModuleControl> absent{
        toggle("agentOnPauseIsUnavailable", "dialplans.modules.extended_queue.agent_on_break",
               agentOnPauseIsUnavailable, &ExtendedQueueModule::agentOnPauseIsUnavailable),
        toggle("agentMuteIsUnavailable", "dialplans.modules.extended_queue.after_on_break_after_acceptance",
               agentMuteIsUnavailable, &ExtendedQueueModule::agentMuteIsUnavailable),
        toggle("agentOnCallIsUnavailable", "dialplans.modules.extended_queue.agent_online", agentOnCallIsUnavailable,
               &ExtendedQueueModule::agentOnCallIsUnavailable),
        toggle("agentRingingIsUnavailable", "dialplans.modules.extended_queue.agent_ringing", agentRingingIsUnavailable,
               &ExtendedQueueModule::agentRingingIsUnavailable),
    };
    // The frequency is built directly and not through delay(), whose range ends at 60 seconds.
    QList<ModuleControl> announcement{
        toggle("announcePosition", "dialplans.modules.extended_queue.announce_position", announcePosition,
               &ExtendedQueueModule::announcePosition),
        toggle("announceWaitTime", "dialplans.modules.extended_queue.announce_waiting_time", announceWaitTime,
               &ExtendedQueueModule::announceWaitTime),
        F::durationChoice(QStringLiteral("announceFrequency"),
                          QStringLiteral("dialplans.modules.extended_queue.announcements_frequency"), announceFrequency,
                          quarterSpec("shared.never"),
                          writeAs<ExtendedQueueModule, QString>(
                              [](ExtendedQueueModule& m, const QString& v) { m.announceFrequency = F::seconds(v); })),
    };
    // The queue number is kept as text, so a number such as 0042 keeps its leading zeros.
    QList<ModuleControl> acceptance{
        music("agentMessage", "dialplans.modules.extended_queue.agent_message", agentMessage, context,
              &ExtendedQueueModule::agentMessage),
        toggle("reportHoldTime", "dialplans.modules.extended_queue.report_hold_time", reportHoldTime,
               &ExtendedQueueModule::reportHoldTime),
        F::textField(QStringLiteral("queueInternalNumber"),
                     QStringLiteral("dialplans.modules.extended_queue.queue_number"), queueInternalNumber,
                     writeAs<ExtendedQueueModule, QString>(
                         [](ExtendedQueueModule& m, const QString& v) { m.queueInternalNumber = v; })),
        toggle("callRecording", "dialplans.modules.extended_queue.call_recording", callRecording,
               &ExtendedQueueModule::callRecording),
    };
    // The spoken prompts are picked with the same music choice as the hold music, and each is
    // stored as an optional text.
    QList<ModuleControl> audio1{
        music("messageYouAreNext", "dialplans.modules.extended_queue.you_are_next", messageYouAreNext, context,
              &ExtendedQueueModule::messageYouAreNext),
        music("messageThereAre", "dialplans.modules.extended_queue.there_are", messageThereAre, context,
              &ExtendedQueueModule::messageThereAre),
        music("messageCallsWaiting", "dialplans.modules.extended_queue.call_waiting", messageCallsWaiting, context,
              &ExtendedQueueModule::messageCallsWaiting),
        music("messageHoldTime", "dialplans.modules.extended_queue.estimated_waiting_time", messageHoldTime, context,
              &ExtendedQueueModule::messageHoldTime),
    };
    QList<ModuleControl> audio2{
        music("messageMinutes", "dialplans.modules.extended_queue.minutes", messageMinutes, context,
              &ExtendedQueueModule::messageMinutes),
        music("messageThankYou", "dialplans.modules.extended_queue.thank_you", messageThankYou, context,
              &ExtendedQueueModule::messageThankYou),
    };
    // Translated here because the two audio titles add a number to the text, and a key with " 1"
    // appended would no longer be the same key.
    const QString audio = getTranslation(QStringLiteral("dialplans.modules.extended_queue.audio"));
    // The flag after each title is true where the title is a translation key and false for the two
    // audio titles, which are already translated.
    return {{{QStringLiteral("shared.general"), true, {F::labelField(*this), F::noteField(*this, 3)}},
             {QStringLiteral("shared.configuration"), true, configuration},
             {QStringLiteral("dialplans.modules.extended_queue.delays"), true, delays},
             {QStringLiteral("dialplans.modules.extended_queue.conditions"), true, conditions},
             {QStringLiteral("dialplans.modules.extended_queue.is_absent"), true, absent},
             {QStringLiteral("dialplans.modules.rai.announcement"), true, announcement},
             {QStringLiteral("dialplans.modules.extended_queue.acceptance_system"), true, acceptance},
             {audio + QStringLiteral(" 1"), false, audio1},
             {audio + QStringLiteral(" 2"), false, audio2}},
            1};
}

} // namespace halix
