/*
 * Binds the JSON keys of an internal code and of the code list to their members; "dialPlan"
 * differs in case from its member `dialplan`.
 */
#include "models/InternalCode.h"

namespace halix::models {

using namespace json;

const Fields<InternalCode>& InternalCode::jsonFields()
{
    static const Fields<InternalCode> f{
        required("code", &InternalCode::code),
        required("dialPlan", &InternalCode::dialplan),
    };
    return f;
}

const Fields<InternalCodes>& InternalCodes::jsonFields()
{
    static const Fields<InternalCodes> f{required("allCodes", &InternalCodes::allCodes)};
    return f;
}

} // namespace halix::models
