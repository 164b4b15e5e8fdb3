#pragma once

// The record engine for the dialplan records. Qt's `slots` keyword macro is lifted while the
// engine is read, since the engine uses the word as a name.
#pragma push_macro("slots")
#undef slots
#include "models/json/Record.h"
#pragma pop_macro("slots")
