/*
 * Writes only the common keys and offers a single output that leads nowhere.
 */
#include "models/dialplan/OnlyOutModule.h"

namespace halix {

json::Json OnlyOutModule::toJson() const
{
    json::Json out = json::Json::object();
    writeCommon(out);
    return out;
}

std::shared_ptr<DialplanModule> OnlyOutModule::clone() const
{
    // std::make_shared could not reach the protected copy constructor.
    return std::shared_ptr<DialplanModule>(new OnlyOutModule(*this));
}

QList<ModuleOutput> OnlyOutModule::getOutputs(const DialplanSelectionRef&, double height) const
{
    return {NoOutput(OnlyOutCondition(), height)};
}

} // namespace halix
