#pragma once

#include "i18n/Message.h"
#include "models/dialplan/form/FormText.h"

namespace halix {

// The text of a form text in the language in effect.
class ModuleFormText
{
public:
    static QString resolve(const FormText& text);
    // The same as a message: a key's suffix (" - Sales", " 3") names a record.
    static Message message(const FormText& text);
};

} // namespace halix
