#pragma once

// The base of every dialplan module: the eight common fields, the common writer and the
// operations the editor calls without asking which type a module is. A plain DialplanModule
// is also the fallback for a "ModuleType" outside the type table; it keeps the whole JSON
// object it was read from, so saving never loses it.

#include "models/dialplan/ModuleIcon.h"
#include "models/dialplan/io/ModuleInput.h"
#include "models/dialplan/io/ModuleOutput.h"
#include "models/json/Json.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace halix {

class DialplanModule;
class DialplanSelectionRef;
struct ModuleFieldAccess;
struct ModuleConfig;
struct ModuleFormContext;

using ModulePtr = std::shared_ptr<const DialplanModule>;

enum class ModuleKind { Fallback, Start, Classic, Conditional, OnlyOut };

class DialplanModule
{
public:
    // An empty module of the fallback kind; the reader fills it.
    DialplanModule(QString moduleType, QString defaultLabel);
    virtual ~DialplanModule() = default;

    // The dispatching reader: picks the type by its exact "ModuleType".
    static ModulePtr fromJson(const json::Json& object);

    // Wire code of the type; never replaced by a copy.
    const QString& moduleType() const { return m_moduleType; }
    // Translation stem of the type ("dialplans.modules." + stem); read, never written, never
    // replaced by a copy.
    const QString& defaultLabel() const { return m_defaultLabel; }

    QString name;
    std::optional<QString> label;
    double xPos = 0;
    double yPos = 0;
    bool shared = false;
    std::optional<QString> note;

    virtual ModuleKind kind() const { return ModuleKind::Fallback; }
    virtual json::Json toJson() const;
    // toJson() as compact text (json::dump's bytes); types with a field table skip the tree.
    virtual void writeText(std::string& out) const;
    virtual ModuleIcon icon() const { return ModuleIcons::delete_; }
    virtual QRgb color() const { return ModuleColors::kBase; }

    // The configuration form, built from this module and the site lists of `context`. The
    // base: one page "shared.general" with no control.
    virtual ModuleConfig getConfig(const ModuleFormContext& context) const;

    // A copy of the same type, to be changed and handed on.
    virtual std::shared_ptr<DialplanModule> clone() const;

    // One-field copies.
    ModulePtr withName(QString value) const;
    ModulePtr withLabel(std::optional<QString> value) const;
    ModulePtr withNote(std::optional<QString> value) const;
    ModulePtr withPosition(double x, double y) const;

    // Outputs and links. The base has one output leading nowhere and no link.
    virtual QList<ModuleOutput> getOutputs(const DialplanSelectionRef& ref, double height) const;
    virtual bool hasNext(const QString& name) const;
    virtual void setNext(DialplanSelectionRef& ref, const QString& key, const QString& name) const;
    virtual void removeNext(DialplanSelectionRef& ref, const QString& name) const;
    virtual ModulePtr setNextWithCoordinates(DialplanSelectionRef& ref, const QString& key,
                                             const ModulePtr& newModule) const;

    // The modules linking to this one, or a single NoInput.
    QList<ModuleInput> getInputs(const DialplanSelectionRef& ref, double height) const;

protected:
    DialplanModule(const DialplanModule&) = default;
    DialplanModule& operator=(const DialplanModule&) = default;

    // Writes "ModuleType", "name", "label", "xPos", "yPos", "shared" and "note".
    void writeCommon(json::Json& object) const;

private:
    friend struct ModuleFieldAccess;

    QString m_moduleType;
    QString m_defaultLabel;
    // The object a fallback module was read from; its other keys are written back.
    std::shared_ptr<const json::Json> m_keptObject;
};

// A copy of `module` changed by `change`, as a new module of the same type.
template <class T, class F> std::shared_ptr<const T> copyWith(const T& module, F&& change)
{
    auto copy = std::static_pointer_cast<T>(module.clone());
    change(*copy);
    return copy;
}

} // namespace halix
