#pragma once

#include "state/Container.h"
#include "state/Holder.h"

namespace halix {

// The company domain every API address is built from; empty until a sign-in sets it.
class DomainController : public state::Holder<QString>
{
};

inline const state::Provider<DomainController> domainControllerProvider{.name = "domainController", .keepAlive = true};

} // namespace halix
