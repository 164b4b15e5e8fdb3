#pragma once

#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

// A module form as stable text: its pages, the first page, and each control with its id,
// kind, label key, value, flags and entries (texts in the language in effect). A secret is
// never printed.
//
//   pages 2, first 1
//   page 0 shared.general
//     label text shared.label = "" max 26
//   page 1 shared.configuration
//     device choice shared.device = "OnPhone"
//       "OnPhone" "Phone"
class ModuleFormPrinter
{
public:
    static QString print(const ModuleConfig& config);
    static QString kindName(ControlKind kind);
};

} // namespace halix
