#pragma once

#include "models/dialplan/DialplanModule.h"

namespace halix {

// The kind with one output, "next". Each type stores `next` under its own key ("Next" for
// most, "StartWith", "OntimeOut", "TimeoutOrMaxCall"); the link operations work on the field.
class ClassicModule : public DialplanModule
{
public:
    // The name of the module that follows; none or empty when not linked.
    std::optional<QString> next;

    ModuleKind kind() const override { return ModuleKind::Classic; }

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
    bool hasNext(const QString& name) const override;
    void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const override;
    void removeNext(DialplanSelectionRef& ref, const QString& name) const override;
    ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                     const ModulePtr& newModule) const override;

    // A copy with `next` replaced.
    std::shared_ptr<const ClassicModule> withNext(std::optional<QString> value) const;

protected:
    using DialplanModule::DialplanModule;
    ClassicModule(const ClassicModule&) = default;
};

} // namespace halix
