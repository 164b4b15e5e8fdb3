#include "state/Coalescer.h"

#include <QCoreApplication>

namespace halix::state {

// Queued callbacks run in the application object's thread, through its event loop.
QObject* Coalescer::eventLoopContext()
{
    return QCoreApplication::instance();
}

} // namespace halix::state
