#pragma once

// A dialplan selection for tests: holds one dialplan (or none) and records every module
// handed to updateModule, applying it as the selection holder does.

#include "models/dialplan/DialplanSelectionRef.h"

#include <initializer_list>

namespace halix::test {

class FakeSelection : public DialplanSelectionRef
{
public:
    FakeSelection() = default;
    explicit FakeSelection(std::initializer_list<ModulePtr> modules)
    {
        Dialplan d;
        d.name = QStringLiteral("DialPlan1");
        d.label = QStringLiteral("Main");
        d.modules = QList<ModulePtr>(modules);
        dialplan = d;
    }

    std::optional<Dialplan> selectedDialplan() const override { return dialplan; }

    void updateModule(ModulePtr module) override
    {
        updates.append(module);
        if (!dialplan)
            return;
        for (auto& m : dialplan->modules)
            if (m->name == module->name) {
                m = module;
                return;
            }
    }

    std::optional<Dialplan> dialplan;
    QList<ModulePtr> updates;
};

} // namespace halix::test
