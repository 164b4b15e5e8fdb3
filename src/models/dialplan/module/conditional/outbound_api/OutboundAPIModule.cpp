/*
 * Defines the JSON fields of the web call's address, variable rows and exits, with the first entry
 * of `kApiVarTypes` as the fallback variable.
 */
#include "models/dialplan/module/conditional/outbound_api/OutboundAPIModule.h"

namespace halix {

namespace {
QString firstVarType()
{
    return QString::fromLatin1(OutboundAPIModule::kApiVarTypes[0].key);
}
} // namespace

const json::Fields<APIVar>& APIVar::jsonFields()
{
    static const json::Fields<APIVar> fields{
        json::optional("VarName", &APIVar::varName),
        json::defaulted("Content", &APIVar::content, firstVarType()),
    };
    return fields;
}

ModuleFieldList<OutboundAPIModule> OutboundAPIModule::ownFields()
{
    using M = OutboundAPIModule;
    auto selected = json::optional<M>("selectedTypeKey", &M::selectedTypeKey);
    // Marked as defaulted although the member is optional, because the wrapped read below always
    // leaves a value in it.
    selected.presence = json::Presence::Defaulted;
    auto readOptional = selected.read;
    // Runs the plain optional read first and fills in the first variable only if that left none,
    // so a readable stored choice is kept.
    selected.read = [readOptional](M& m, const json::Json* v) {
        readOptional(m, v);
        if (!m.selectedTypeKey)
            m.selectedTypeKey = firstVarType();
    };
    return {
        json::optional<M>("URL", &M::url),
        json::defaulted<M>("AllVars", &M::allVars, QList<APIVar>()),
        json::optional<M>("OnSuccess", &ConditionalModule::onTrue),
        json::optional<M>("OnError", &ConditionalModule::onFalse),
        json::readOnly(std::move(selected)),
    };
}

} // namespace halix
