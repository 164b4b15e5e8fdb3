#pragma once

#include "models/dialplan/form/ModuleControl.h"

namespace halix {

// One page of a module form.
struct ModuleConfigPage
{
    QString title;
    // The title is a translation key (true) or ready text (false).
    bool translate = true;
    QList<ModuleControl> controls;
};

} // namespace halix
