/*
 * Binds the JSON keys of a driver entry, and of the list that wraps the entries, to their members;
 * the picture, under "small_img", is the one key that is optional.
 */
#include "models/DriverDataResume.h"

namespace halix::models {

using namespace json;

const Fields<DriverDataResume>& DriverDataResume::jsonFields()
{
    static const Fields<DriverDataResume> f{
        required("name", &DriverDataResume::name),
        required("label", &DriverDataResume::label),
        optional("small_img", &DriverDataResume::imageData),
    };
    return f;
}

const Fields<DriverDataResumeList>& DriverDataResumeList::jsonFields()
{
    static const Fields<DriverDataResumeList> f{
        required("drivers_infos", &DriverDataResumeList::driversInfos),
    };
    return f;
}

} // namespace halix::models
