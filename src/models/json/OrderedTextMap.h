#pragma once

#include "models/json/OrderedMap.h"

namespace halix::json {

// A map from text to text that keeps its entry order.
using OrderedTextMap = OrderedMap<QString>;

} // namespace halix::json
