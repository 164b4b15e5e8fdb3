#pragma once

// The actions the editor's menus and panels attach to their buttons.

#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"

#include <functional>

namespace halix {

class DialplanEditorUtils
{
public:
    // Opens the module's panel, or links the waiting output to it; reads the states when called.
    static std::function<void()> getOnModuleTapFunction(state::Container& container, ModulePtr module);
    // Makes the output wait for the module it shall lead to.
    static std::function<void()> getCreateLinkFunction(state::Container& container, QString moduleName,
                                                       QString outputKey);
    // Deletes the module (and every link to it) and closes its panel. False on failure.
    static bool deleteModule(state::Container& container, const QString& name);
    // Clears every output of `source` leading to `target` and closes the path panel. False on failure.
    static bool deleteLink(state::Container& container, const QString& source, const QString& target);

    // The height of the modules drawer on a screen of that height.
    static double kModulesDrawerHeight(double screenHeight) { return screenHeight - 56 - 32; }
};

} // namespace halix
