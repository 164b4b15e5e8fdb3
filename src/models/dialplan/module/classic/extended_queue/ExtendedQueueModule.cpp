/*
 * Decides when the queue shows an output and maps its settings to JSON. The output depends on
 * maxTime and maxCall: with both at 0 a caller cannot leave through a limit, so there is nothing
 * to connect. The form clears the next link under the same condition, and the two tests have to
 * stay in step.
 */
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"

namespace halix {

QList<ModuleOutput> ExtendedQueueModule::getOutputs(const DialplanSelectionRef& ref, double height) const
{
    // One limit is enough. With maxTime 0 and maxCall 10 the inherited output is returned; with
    // both at 0 the list is empty.
    if (maxTime != 0 || maxCall != 0)
        return ClassicModule::getOutputs(ref, height);
    return {};
}

ModuleFieldList<ExtendedQueueModule> ExtendedQueueModule::ownFields()
{
    using M = ExtendedQueueModule;
    // Each default repeats the member's initializer in the header, for example 15 for
    // RingAgentTime and 5 for Pause, so a change to one needs the same change to the other. The
    // keys are case-sensitive, and "strategy" starts with a small letter unlike the rest.
    return {
        json::defaulted<M>("strategy", &M::strategy, QStringLiteral("fewestcalls")),
        json::optional<M>("Predec", &M::predec),
        json::defaulted<M>("MaxTime", &M::maxTime, qint64(0)),
        json::defaulted<M>("MaxCall", &M::maxCall, qint64(0)),
        json::defaulted<M>("RingAgentTime", &M::ringAgentTime, qint64(15)),
        json::defaulted<M>("Pause", &M::pause, qint64(5)),
        json::defaulted<M>("PauseAfterAgentHangup", &M::pauseAfterAgentHangup, qint64(0)),
        json::defaulted<M>("AnnounceFrequency", &M::announceFrequency, qint64(0)),
        json::defaulted<M>("JoinIfNoAgent", &M::joinIfNoAgent, true),
        json::defaulted<M>("QuitIfNoAgent", &M::quitIfNoAgent, false),
        json::defaulted<M>("AnnouncePosition", &M::announcePosition, false),
        json::defaulted<M>("AnnounceWaitTime", &M::announceWaitTime, false),
        json::defaulted<M>("ReportHoldTime", &M::reportHoldTime, false),
        json::defaulted<M>("CallRecording", &M::callRecording, false),
        json::optional<M>("AgentMessage", &M::agentMessage),
        json::optional<M>("QueueInternalNumber", &M::queueInternalNumber),
        json::optional<M>("MessageYouAreNext", &M::messageYouAreNext),
        json::optional<M>("MessageThereAre", &M::messageThereAre),
        json::optional<M>("MessageCallsWaiting", &M::messageCallsWaiting),
        json::optional<M>("MessageHoldTime", &M::messageHoldTime),
        json::optional<M>("MessageMinutes", &M::messageMinutes),
        json::optional<M>("MessageMinute", &M::messageMinute),
        json::optional<M>("MessageThankYou", &M::messageThankYou),
        json::defaulted<M>("AgentAcceptMultipleCalls", &M::agentAcceptMultipleCalls, false),
        json::defaulted<M>("AgentOnPauseIsUnavailable", &M::agentOnPauseIsUnavailable, true),
        json::defaulted<M>("AgentOnCallIsUnavailable", &M::agentOnCallIsUnavailable, true),
        json::defaulted<M>("AgentRingingIsUnavailable", &M::agentRingingIsUnavailable, true),
        json::defaulted<M>("AgentMuteIsUnavailable", &M::agentMuteIsUnavailable, true),
        json::defaulted<M>("Agents", &M::agents, QList<QString>()),
        json::optional<M>("TimeoutOrMaxCall", &ClassicModule::next),
    };
}

} // namespace halix
