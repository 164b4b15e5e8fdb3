/*
 * Keeps one process-wide table of secret lists by owner, guarded by a mutex so that set and all
 * may run on different threads. The owner's address serves only as a key and is never
 * dereferenced.
 */
#include "utils/SessionSecrets.h"

#include <QHash>
#include <QMutex>

namespace halix {

namespace {
struct Registry
{
    QMutex mutex;
    QHash<const void*, QStringList> byOwner;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}
} // namespace

void SessionSecrets::set(const void* owner, const QStringList& secrets)
{
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    QStringList kept;
    for (const QString& secret : secrets)
        if (!secret.isEmpty() && !kept.contains(secret))
            kept.append(secret);
    if (kept.isEmpty())
        r.byOwner.remove(owner);
    else
        r.byOwner.insert(owner, kept);
}

QStringList SessionSecrets::all()
{
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    QStringList secrets;
    // A secret held by two owners appears twice, and the hash gives the owners no fixed order.
    for (const QStringList& list : std::as_const(r.byOwner))
        secrets += list;
    return secrets;
}

} // namespace halix
