/*
 * Binds the JSON keys of a commune to its members, both keys being required.
 */
#include "models/InseeData.h"

namespace halix::models {

using namespace json;

const Fields<InseeData>& InseeData::jsonFields()
{
    static const Fields<InseeData> f{
        required("code", &InseeData::code),
        required("nom", &InseeData::nom),
    };
    return f;
}

} // namespace halix::models
