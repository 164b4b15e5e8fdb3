/*
 * Describes the JSON form of contact groups, from the listing down to each member, and orders
 * groups by name.
 */
#include "models/ContactGroup.h"

namespace halix::models {

using namespace json;

const Fields<ContactGroupUser>& ContactGroupUser::jsonFields()
{
    static const Fields<ContactGroupUser> f{
        required("username", &ContactGroupUser::username),
        required("chmod", &ContactGroupUser::chmod),
    };
    return f;
}

const Fields<ContactGroup>& ContactGroup::jsonFields()
{
    static const Fields<ContactGroup> f{
        required("groupName", &ContactGroup::groupName),
        required("label", &ContactGroup::label),
        defaulted("listUsers", &ContactGroup::listUsers, QList<ContactGroupUser>{}),
    };
    return f;
}

int ContactGroup::compareTo(const ContactGroup& other) const
{
    // Goes by character code, so "Zoo" comes before "alpha". Rely only on the sign of the result.
    return QString::compare(groupName, other.groupName, Qt::CaseSensitive);
}

const Fields<ContactGrps>& ContactGrps::jsonFields()
{
    // Declared required, whereas a group's listUsers has an empty list as its default.
    static const Fields<ContactGrps> f{required("listeGroupes", &ContactGrps::listeGroupes)};
    return f;
}

} // namespace halix::models
