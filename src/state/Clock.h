#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace halix::state {

// Where core code reads "now": the wall clock, unless a test gives its container a fixed one.
using ClockHolder = Holder<std::function<QDateTime()>>;

inline const Provider<ClockHolder> clockProvider{
    "clock", [](Container&) { return std::make_unique<ClockHolder>([] { return QDateTime::currentDateTime(); }); },
    true};

// Local time now, as the container's clock tells it.
inline QDateTime now(Container& container)
{
    return container.get(clockProvider).get()();
}

} // namespace halix::state
