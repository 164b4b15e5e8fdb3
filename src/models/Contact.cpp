/*
 * Ties contacts and their listing to JSON keys, and gives a contact its order and display text.
 */
#include "models/Contact.h"

namespace halix::models {

using namespace json;

const Fields<Contact>& Contact::jsonFields()
{
    using C = Contact;
    // Some keys differ from their members, such as "entrepriserealname" for companyRealName. The
    // photo has no entry, which keeps it out of the JSON.
    static const Fields<C> f{
        required("id", &C::id),
        carried(optional("owner", &C::owner)),
        required("name", &C::name),
        optional("email", &C::email),
        optional("adress", &C::adress),
        optional("note", &C::note),
        optional("short", &C::short_),
        required("firstname", &C::firstname),
        required("entrepriserealname", &C::companyRealName),
        optional("photourl", &C::photoURL),
        optional("phones", &C::phones),
        optional("mobiles", &C::mobiles),
        optional("shortcall", &C::shortCall),
    };
    return f;
}

int Contact::compareTo(const Contact& other) const
{
    return id < other.id ? -1 : id > other.id ? 1 : 0;
}

QString Contact::toString() const
{
    // The blank is added even when one part is empty, so "Sales" without a firstname gives "Sales
    // ".
    return name + QLatin1Char(' ') + firstname;
}

const Fields<Contacts>& Contacts::jsonFields()
{
    static const Fields<Contacts> f{defaulted("contacts", &Contacts::contacts, QList<Contact>{})};
    return f;
}

} // namespace halix::models
