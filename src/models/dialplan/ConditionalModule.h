#pragma once

#include "models/dialplan/DialplanModule.h"

namespace halix {

// The kind with a true and a false output. Each type stores `onTrue` and `onFalse` under its
// own keys; the link operations work on the fields. Types with further outputs override the
// output and link operations.
class ConditionalModule : public DialplanModule
{
public:
    std::optional<QString> onTrue;
    std::optional<QString> onFalse;

    // Label stems of the two outputs; never stored, never changed by a copy.
    virtual QString onTrueLabel() const { return QStringLiteral("onTrue"); }
    virtual QString onFalseLabel() const { return QStringLiteral("onFalse"); }

    ModuleKind kind() const override { return ModuleKind::Conditional; }
    QRgb color() const override { return ModuleColors::kConditional; }

    QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const override;
    bool hasNext(const QString& name) const override;
    void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const override;
    void removeNext(DialplanSelectionRef& ref, const QString& name) const override;
    ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                     const ModulePtr& newModule) const override;

    std::shared_ptr<const ConditionalModule> withOnTrue(std::optional<QString> value) const;
    std::shared_ptr<const ConditionalModule> withOnFalse(std::optional<QString> value) const;

protected:
    using DialplanModule::DialplanModule;
    ConditionalModule(const ConditionalModule&) = default;
};

} // namespace halix
