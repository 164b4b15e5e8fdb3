#pragma once

#include <QObject>

namespace halix {

// Counts the writes of the remembered token set still under way, so that a sign-out deletes
// the set only after the last of them.
class StoreWrites : public QObject
{
    Q_OBJECT
public:
    int running() const { return m_running; }
    void started() { ++m_running; }
    void ended()
    {
        if (--m_running == 0)
            Q_EMIT idle();
    }

Q_SIGNALS:
    void idle();

private:
    int m_running = 0;
};

} // namespace halix
