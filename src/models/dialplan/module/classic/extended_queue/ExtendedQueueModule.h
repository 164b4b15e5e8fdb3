#pragma once

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/WireEnum.h"
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

namespace extended_queue {
enum class StrategyEnum { ringall, rrmemory, leastrecent, fewestcalls, random, linear, wrandom };
inline constexpr EnumTable<StrategyEnum, 7> kStrategyValues{
    {{
        {StrategyEnum::ringall, "ringall", "dialplans.modules.extended_queue.ring_all"},
        {StrategyEnum::rrmemory, "rrmemory", "dialplans.modules.extended_queue.rrmemory"},
        {StrategyEnum::leastrecent, "leastrecent", "dialplans.modules.extended_queue.least_recent"},
        {StrategyEnum::fewestcalls, "fewestcalls", "dialplans.modules.extended_queue.fewest_calls"},
        {StrategyEnum::random, "random", "dialplans.modules.extended_queue.random"},
        {StrategyEnum::linear, "linear", "dialplans.modules.extended_queue.linear"},
        {StrategyEnum::wrandom, "wrandom", "dialplans.modules.extended_queue.wrandom"},
    }},
    StrategyEnum::ringall};
using Strategy = WireEnum<StrategyEnum, kStrategyValues>;
} // namespace extended_queue

// A call queue served by agents. Its output, stored last under "TimeoutOrMaxCall", exists
// only while a waiting-time or call limit is set.
class ExtendedQueueModule final : public ModuleRecord<ExtendedQueueModule, ClassicModule>
{
public:
    static constexpr ModuleTypeId kType{"ExtendedQueue", "extended_queue", ModuleIcons::circle_clock};

    // The template: an empty name at (0, 0).
    ExtendedQueueModule() = default;
    ExtendedQueueModule(QString name, double xPos, double yPos) : ModuleRecord(std::move(name), xPos, yPos) {}

    // A wire value of extended_queue::StrategyEnum.
    QString strategy = QStringLiteral("fewestcalls");
    // Hold music: a music name.
    std::optional<QString> predec;
    // Longest wait in seconds; 0 is no limit.
    qint64 maxTime = 0;
    // Call limit; 0 is no limit.
    qint64 maxCall = 0;
    qint64 ringAgentTime = 15;
    qint64 pause = 5;
    qint64 pauseAfterAgentHangup = 0;
    qint64 announceFrequency = 0;
    bool joinIfNoAgent = true;
    bool quitIfNoAgent = false;
    bool announcePosition = false;
    bool announceWaitTime = false;
    bool reportHoldTime = false;
    bool callRecording = false;
    std::optional<QString> agentMessage;
    std::optional<QString> queueInternalNumber;
    std::optional<QString> messageYouAreNext;
    std::optional<QString> messageThereAre;
    std::optional<QString> messageCallsWaiting;
    std::optional<QString> messageHoldTime;
    std::optional<QString> messageMinutes;
    std::optional<QString> messageMinute;
    std::optional<QString> messageThankYou;
    bool agentAcceptMultipleCalls = false;
    bool agentOnPauseIsUnavailable = true;
    bool agentOnCallIsUnavailable = true;
    bool agentRingingIsUnavailable = true;
    bool agentMuteIsUnavailable = true;
    // Usernames of the agents.
    QList<QString> agents;

    // The output, only while a waiting-time or call limit is set.
    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;

    ModuleConfig getConfig(const ModuleFormContext& context) const override;

    static ModuleFieldList<ExtendedQueueModule> ownFields();
};

} // namespace halix
