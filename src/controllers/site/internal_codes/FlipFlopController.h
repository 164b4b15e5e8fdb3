#pragma once

#include "models/InternalCode.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QList>

namespace halix {

// The five fixed day/night switch codes; `dialplan` carries the number shown beside each.
class FlipFlopController : public state::Holder<QList<models::InternalCode>>
{
public:
    FlipFlopController()
        : Holder({{QStringLiteral("*51"), QStringLiteral("1")},
                  {QStringLiteral("*52"), QStringLiteral("2")},
                  {QStringLiteral("*53"), QStringLiteral("3")},
                  {QStringLiteral("*54"), QStringLiteral("4")},
                  {QStringLiteral("*55"), QStringLiteral("5")}})
    {}
};

inline const state::Provider<FlipFlopController> flipFlopControllerProvider{.name = "flipFlopController"};

} // namespace halix
