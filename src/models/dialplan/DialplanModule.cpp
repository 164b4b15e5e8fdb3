/*
 * Reads modules from JSON, writes them back and supplies the default behaviour that module types
 * override. fromJson hands the object to the reader its "ModuleType" selects, or builds a plain
 * module that keeps the source object for toJson to start from. Modules are shared as pointers to
 * const, so the with... methods clone first and change the clone before handing it on. By default
 * a module has no links: its link operations do nothing, and its inputs are found by asking the
 * other modules.
 */
#include "models/dialplan/DialplanModule.h"

#include "models/dialplan/DialplanModuleUtils.h"
#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/ModuleFields.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "models/dialplan/form/ModuleFormContext.h"

namespace halix {

namespace {

// The fallback reader: the common keys, "ModuleType" and "defaultLabel" required.
const json::Fields<DialplanModule>& fallbackFields()
{
    static const json::Fields<DialplanModule> fields(commonModuleFields<DialplanModule>(nullptr, nullptr));
    return fields;
}

// The keys toJson refreshes in a kept object. "defaultLabel" is not among them, so the kept
// object's own value stays.
const char* const kCommonKeys[] = {"ModuleType", "name", "label", "xPos", "yPos", "shared", "note"};

} // namespace

DialplanModule::DialplanModule(QString moduleType, QString defaultLabel)
    : m_moduleType(std::move(moduleType)), m_defaultLabel(std::move(defaultLabel))
{}

ModulePtr DialplanModule::fromJson(const json::Json& object)
{
    if (!object.is_object())
        throw json::ReadError({}, QStringLiteral("expected an object"));
    const auto it = object.find("ModuleType");
    if (it == object.end())
        throw json::ReadError(QStringLiteral("ModuleType"), QStringLiteral("missing"));
    if (!it->is_string())
        throw json::ReadError(QStringLiteral("ModuleType"), QStringLiteral("expected a string"));
    // The check above guarantees a string, so get_ref cannot throw here.
    if (const ModuleTypeEntry* entry = findModuleType(json::toQString(it->get_ref<const std::string&>())))
        return entry->read(object);

    std::shared_ptr<DialplanModule> module(new DialplanModule(QString(), QString()));
    fallbackFields().readInto(*module, object);
    // Without the kept object, toJson would write the common keys alone and lose the rest.
    ModuleFieldAccess::keepObject(*module, object);
    return module;
}

void DialplanModule::writeCommon(json::Json& object) const
{
    fallbackFields().writeInto(*this, object);
}

ModuleConfig DialplanModule::getConfig(const ModuleFormContext&) const
{
    ModuleConfig config;
    config.pages.append({QStringLiteral("shared.general"), true, {}});
    return config;
}

json::Json DialplanModule::toJson() const
{
    json::Json common = json::Json::object();
    writeCommon(common);
    // Only the fallback branch of fromJson sets the kept object in this file; other modules that
    // use this writer get the common keys alone.
    if (!m_keptObject)
        return common;
    // A module of an unknown type: its own object, with the common keys brought up to date
    // in place (those it lacked are added at the end).
    json::Json out = *m_keptObject;
    for (const char* key : kCommonKeys)
        out[key] = common[key];
    return out;
}

void DialplanModule::writeText(std::string& out) const
{
    json::text::writeJson(out, toJson());
}

std::shared_ptr<DialplanModule> DialplanModule::clone() const
{
    // The copy constructor is protected, so std::make_shared could not call it. The copy shares
    // the kept object, which is const. A derived type must return its own type here: copyWith
    // casts the result statically, and this body would slice it to a plain DialplanModule.
    return std::shared_ptr<DialplanModule>(new DialplanModule(*this));
}

// Links and updateModule both go by name. A renamed copy passed to updateModule does not match the
// module under its old name, and links to the old name stay as they are.
ModulePtr DialplanModule::withName(QString value) const
{
    auto copy = clone();
    copy->name = std::move(value);
    return copy;
}

ModulePtr DialplanModule::withLabel(std::optional<QString> value) const
{
    auto copy = clone();
    copy->label = std::move(value);
    return copy;
}

ModulePtr DialplanModule::withNote(std::optional<QString> value) const
{
    auto copy = clone();
    copy->note = std::move(value);
    return copy;
}

ModulePtr DialplanModule::withPosition(double x, double y) const
{
    auto copy = clone();
    copy->xPos = x;
    copy->yPos = y;
    return copy;
}

QList<ModuleOutput> DialplanModule::getOutputs(const DialplanSelectionRef&, double height) const
{
    return {ModuleOutput(NoCondition(), NoExit(), height)};
}

bool DialplanModule::hasNext(const QString&) const
{
    return false;
}

void DialplanModule::setNext(DialplanSelectionRef&, const QString&, const QString&) const {}

void DialplanModule::removeNext(DialplanSelectionRef&, const QString&) const {}

ModulePtr DialplanModule::setNextWithCoordinates(DialplanSelectionRef&, const QString&,
                                                 const ModulePtr& newModule) const
{
    // With no output to link, the new module comes back unmoved and the selection is not updated.
    return newModule;
}

QList<ModuleInput> DialplanModule::getInputs(const DialplanSelectionRef& ref, double height) const
{
    // Links are stored only on the source side, so finding inputs means scanning the whole
    // selected dialplan.
    const QList<ModulePtr> inputs = DialplanModuleUtils::findInputModules(ref, name);
    if (inputs.isEmpty())
        return {NoInput(height)};
    QList<ModuleInput> out;
    out.reserve(inputs.size());
    for (const auto& module : inputs)
        out.append(ModuleInput(height, module));
    return out;
}

} // namespace halix
