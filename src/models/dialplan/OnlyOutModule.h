#pragma once

#include "models/dialplan/DialplanModule.h"

namespace halix {

// The terminal kind: ends the call path, has no link. Also the placeholder that stands for
// a missing module.
class OnlyOutModule : public DialplanModule
{
public:
    using DialplanModule::DialplanModule;

    ModuleKind kind() const override { return ModuleKind::OnlyOut; }
    QRgb color() const override { return ModuleColors::kTerminal; }
    json::Json toJson() const override;
    std::shared_ptr<DialplanModule> clone() const override;

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;

protected:
    OnlyOutModule(const OnlyOutModule&) = default;
};

} // namespace halix
