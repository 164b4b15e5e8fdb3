/*
 * Copies the links and limits that matter for layout out of a module into one flat record, so its
 * users need no casts to the module types. The module's kind picks a base rule and the fields
 * common to that kind; dynamic casts then put a more specific rule in place for types with limits,
 * choices or extra outputs. Fields that nothing fills keep their defaults.
 */
#include "utils/dialplan/ModuleLayoutFields.h"

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/ConditionalModule.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"

namespace halix {

ModuleLayoutFields moduleLayoutFields(const DialplanModule& module)
{
    ModuleLayoutFields f;
    switch (module.kind()) {
    case ModuleKind::Fallback:
        f.rule = LayoutRule::Fallback;
        break;
    case ModuleKind::OnlyOut:
        f.rule = LayoutRule::Terminal;
        break;
    case ModuleKind::Start:
    case ModuleKind::Classic:
        f.rule = LayoutRule::Classic;
        // The static cast is unchecked: it relies on modules of these two kinds deriving from
        // ClassicModule.
        f.next = static_cast<const ClassicModule&>(module).next;
        if (const auto* queue = dynamic_cast<const ExtendedQueueModule*>(&module)) {
            f.rule = LayoutRule::ExtendedQueue;
            f.maxTime = queue->maxTime;
            f.maxCalls = queue->maxCall;
        }
        break;
    case ModuleKind::Conditional: {
        const auto& c = static_cast<const ConditionalModule&>(module);
        f.rule = LayoutRule::Conditional;
        // Filled before the specific types are tested, so the rules below carry these two links as
        // well.
        f.onTrue = c.onTrue;
        f.onFalse = c.onFalse;
        if (const auto* status = dynamic_cast<const PersonalStatusModule*>(&module)) {
            f.rule = LayoutRule::PersonalStatus;
            // The order is part of the result and must stay. The idle link goes under the key
            // "available".
            f.outputs = {{QStringLiteral("available"), status->onIdle},
                         {QStringLiteral("busy"), status->onBusy},
                         {QStringLiteral("ringing"), status->onRinging},
                         {QStringLiteral("unavailable"), status->onUnavailable}};
        } else if (const auto* menu = dynamic_cast<const RAIModule*>(&module)) {
            f.rule = LayoutRule::Rai;
            f.timeout = menu->timeout;
            f.onTimeout = menu->onTimeout;
            // Choices keep their order and any duplicates. The time-out link stays outside the
            // list: three choices give three outputs, with onTimeout beside them.
            f.outputs.reserve(menu->allChoices.size());
            for (const RAIChoice& choice : menu->allChoices)
                f.outputs.append({choice.key, choice.action});
        } else if (const auto* smart = dynamic_cast<const SmartRAIModule*>(&module)) {
            f.rule = LayoutRule::SmartRai;
            f.outputs.reserve(smart->choices.size());
            for (const SmartRAIChoice& choice : smart->choices)
                f.outputs.append({choice.key, choice.action});
        } else if (const auto* keys = dynamic_cast<const ReadKeysModule*>(&module)) {
            // Only the rule and the limit are added; the links are the onTrue and onFalse already
            // copied above.
            f.rule = LayoutRule::ReadKeys;
            f.timeout = keys->timeout;
        } else if (const auto* queue = dynamic_cast<const SimpleQueueModule*>(&module)) {
            f.rule = LayoutRule::SimpleQueue;
            f.maxTime = queue->maxTime;
            f.maxCalls = queue->maxCalls;
        }
        break;
    }
    }
    return f;
}

} // namespace halix
