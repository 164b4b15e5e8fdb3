#pragma once

#include "models/dialplan/form/FormText.h"

namespace halix {

// The text of a form text in the language in effect.
class ModuleFormText
{
public:
    static QString resolve(const FormText& text);
};

} // namespace halix
