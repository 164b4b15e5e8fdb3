#pragma once

#include <QStringList>

namespace halix {

// The secrets of the open sessions (access and refresh tokens, the typed password), which every
// console line masks wherever they stand. Each owner (a session store) keeps its own list.
class SessionSecrets
{
public:
    // Replaces the secrets held for `owner`; an empty list forgets them.
    static void set(const void* owner, const QStringList& secrets);
    // Every owner's secrets.
    static QStringList all();
};

} // namespace halix
