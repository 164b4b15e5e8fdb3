#pragma once

// A DialplanSelectionRef over a dialplan value: module operations change the held value,
// and the caller writes the result once (or drops it when a later step fails).

#include "models/dialplan/DialplanSelectionRef.h"

namespace halix {

class DialplanValueRef : public DialplanSelectionRef
{
public:
    DialplanValueRef() = default;
    explicit DialplanValueRef(std::optional<Dialplan> dialplan) : m_dialplan(std::move(dialplan)) {}

    std::optional<Dialplan> selectedDialplan() const override { return m_dialplan; }

    void updateModule(ModulePtr module) override
    {
        if (!m_dialplan || !module)
            return;
        for (auto& m : m_dialplan->modules) {
            if (m->name == module->name) {
                m = std::move(module);
                ++m_writes;
                return;
            }
        }
    }

    // Appends a module; false when no dialplan is held.
    bool addModule(ModulePtr module)
    {
        if (!m_dialplan || !module)
            return false;
        m_dialplan->modules.append(std::move(module));
        ++m_writes;
        return true;
    }

    // Removes every module with that name, then clears every output leading to it.
    void removeModule(const QString& name)
    {
        if (!m_dialplan)
            return;
        m_dialplan->modules.removeIf([&](const ModulePtr& m) { return m->name == name; });
        ++m_writes;
        const QList<ModulePtr> remaining = m_dialplan->modules;
        for (const ModulePtr& m : remaining) {
            // Read the module as it is now: an earlier step may have replaced it.
            for (const ModulePtr& current : m_dialplan->modules) {
                if (current->name == m->name) {
                    current->removeNext(*this, name);
                    break;
                }
            }
        }
    }

    const std::optional<Dialplan>& dialplan() const { return m_dialplan; }
    // How many changes were applied.
    int writes() const { return m_writes; }

private:
    std::optional<Dialplan> m_dialplan;
    int m_writes = 0;
};

} // namespace halix
