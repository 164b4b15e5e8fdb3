/*
 * Each builder makes a shared module, sets its name and position and turns target names into links
 * through `link`; the link arguments default to null, so a test spells out only the outputs it
 * needs. The modules then go into a RecordingSelection, which serves them as one dialplan. A write
 * through updateModule is both logged and applied, so a later selectedDialplan shows it.
 */
#pragma once

// Builders for the multi-output module types, and a selection that records what is written.

#include "GridTestTypes.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"

#include <utility>
#include <vector>

namespace halix::test {

// Choices as (key, target); "" for an unlinked one.
using Choices = std::vector<std::pair<const char*, const char*>>;

inline std::shared_ptr<RAIModule> voiceMenu(const char* name, double x, double y, const Choices& choices,
                                            qint64 timeout, const char* onTimeout = nullptr)
{
    auto m = std::make_shared<RAIModule>(QString::fromLatin1(name), x, y);
    // Targets are kept as plain strings here, so an unlinked choice has an empty string, where
    // smartMenu leaves the action unset. The first field of each entry stays empty.
    for (const auto& [key, target] : choices)
        m->allChoices.append({QString(), QString::fromLatin1(key), QString::fromLatin1(target)});
    m->timeout = timeout;
    m->onTimeout = link(onTimeout);
    return m;
}

inline std::shared_ptr<SmartRAIModule> smartMenu(const char* name, double x, double y, const Choices& choices)
{
    auto m = std::make_shared<SmartRAIModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    for (const auto& [key, target] : choices) {
        SmartRAIChoice c;
        c.key = QString::fromLatin1(key);
        // Reads the first character of the target, so it must be "" and not null for an unlinked
        // choice.
        c.action = *target ? link(target) : std::nullopt;
        m->choices.append(c);
    }
    return m;
}

// Returns the concrete type, so a caller can still reach the fields of PersonalStatusModule, which
// a ModulePtr from readKeys does not offer directly.
inline std::shared_ptr<PersonalStatusModule> status(const char* name, double x, double y, const char* idle = nullptr,
                                                    const char* busy = nullptr, const char* ringing = nullptr,
                                                    const char* unavailable = nullptr)
{
    auto m = std::make_shared<PersonalStatusModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->onIdle = link(idle);
    m->onBusy = link(busy);
    m->onRinging = link(ringing);
    m->onUnavailable = link(unavailable);
    return m;
}

inline ModulePtr readKeys(const char* name, double x, double y, qint64 timeout, const char* onTrue = nullptr,
                          const char* onFalse = nullptr)
{
    auto m = std::make_shared<ReadKeysModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->timeout = timeout;
    m->onTrue = link(onTrue);
    m->onFalse = link(onFalse);
    return m;
}

inline ModulePtr simpleQueue(const char* name, double x, double y, qint64 maxTime, qint64 maxCalls,
                             const char* onTrue = nullptr)
{
    auto m = std::make_shared<SimpleQueueModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->maxTime = maxTime;
    m->maxCalls = maxCalls;
    m->onTrue = link(onTrue);
    return m;
}

inline ModulePtr agentQueue(const char* name, double x, double y, qint64 maxTime, qint64 maxCall,
                            const char* next = nullptr)
{
    auto m = std::make_shared<ExtendedQueueModule>();
    m->name = QString::fromLatin1(name);
    m->xPos = x;
    m->yPos = y;
    m->maxTime = maxTime;
    m->maxCall = maxCall;
    m->next = link(next);
    return m;
}

class RecordingSelection : public DialplanSelectionRef
{
public:
    explicit RecordingSelection(QList<ModulePtr> modules)
    {
        m_dialplan.name = QStringLiteral("DialPlan1");
        m_dialplan.modules = std::move(modules);
    }
    // Returns a copy that is never empty; changing its module list leaves m_dialplan as it was.
    std::optional<Dialplan> selectedDialplan() const override { return m_dialplan; }
    // Logs first, then swaps the pointer of the first module with the same name. A module whose
    // name matches none is logged but not added. The old module object is not edited, and the list
    // detaches on writing, so a dialplan handed out earlier keeps its old pointers.
    void updateModule(ModulePtr module) override
    {
        written.append(module);
        for (ModulePtr& m : m_dialplan.modules) {
            if (m->name == module->name) {
                m = module;
                break;
            }
        }
    }

    // In call order, with repeated writes of one module kept as separate entries.
    QList<ModulePtr> written;

private:
    Dialplan m_dialplan;
};

} // namespace halix::test
