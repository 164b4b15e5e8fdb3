/*
 * Gives the JSON form of external numbers and their list, and orders numbers as text.
 */
#include "models/SDA.h"

namespace halix::models {

using namespace json;

const Fields<SDA>& SDA::jsonFields()
{
    static const Fields<SDA> f{
        required("number", &SDA::number),
        required("number_type", &SDA::numberType),
    };
    return f;
}

int SDA::compareTo(const SDA& other) const
{
    return QString::compare(number, other.number, Qt::CaseSensitive);
}

const Fields<SDAList>& SDAList::jsonFields()
{
    // The default is an empty list, so an answer without "numbers" reads as a site with none.
    static const Fields<SDAList> f{defaulted("numbers", &SDAList::numbers, QList<SDA>{})};
    return f;
}

} // namespace halix::models
