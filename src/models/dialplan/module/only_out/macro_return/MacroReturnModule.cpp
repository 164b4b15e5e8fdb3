/*
 * Supplies an empty field list, since this type adds no data.
 */
#include "models/dialplan/module/only_out/macro_return/MacroReturnModule.h"

namespace halix {

ModuleFieldList<MacroReturnModule> MacroReturnModule::ownFields()
{
    return {};
}

} // namespace halix
