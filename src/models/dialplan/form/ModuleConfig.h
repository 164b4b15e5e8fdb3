#pragma once

#include "models/dialplan/form/ModuleConfigPage.h"

namespace halix {

// A module form: its pages and the page shown first.
struct ModuleConfig
{
    QList<ModuleConfigPage> pages;
    int initialPage = 0;

    // The control of `id` on any page or inside a row, or null.
    const ModuleControl* findControl(const QString& id) const;
};

} // namespace halix
