/*
 * Finds a control by id, page by page, going down into nested children.
 */
#include "models/dialplan/form/ModuleConfig.h"

namespace halix {

namespace {
const ModuleControl* findIn(const QList<ModuleControl>& controls, const QString& id)
{
    for (const auto& control : controls) {
        // A control is tested before its children, and the first match wins. The pointer refers
        // into the searched list, so it must not outlive it.
        if (control.id == id)
            return &control;
        if (const ModuleControl* child = findIn(control.children, id))
            return child;
    }
    return nullptr;
}
} // namespace

const ModuleControl* ModuleConfig::findControl(const QString& id) const
{
    for (const auto& page : pages)
        if (const ModuleControl* control = findIn(page.controls, id))
            return control;
    return nullptr;
}

} // namespace halix
