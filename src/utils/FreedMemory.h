#pragma once

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halix {

// Large lists let go of by the interface are freed on worker threads, and the memory the
// allocator keeps free afterwards is given back to the system.
class FreedMemory
{
public:
    // Sets the allocator so that freed memory can be given back; called before any thread
    // allocates. By default small blocks freed stay apart from the free end of a worker thread's
    // heap, which trimming does not return, and the thresholds rise after a large block is freed,
    // keeping up to 64 MB free: small blocks merged as they are freed and fixed thresholds let
    // every heap shrink once a list is freed.
    static void setUp()
    {
#if defined(__GLIBC__)
        static const bool done = [] {
            mallopt(M_MXFAST, 0);
            mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
            mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
            return true;
        }();
        Q_UNUSED(done);
#endif
    }
    // Counts a release under way on a worker thread.
    static void releaseStarted()
    {
        setUp();
        ++s_pending;
    }
    static void releaseEnded()
    {
        if (--s_pending == 0 && s_wanted.exchange(false))
            trimNow();
    }
    // Whether a release is under way.
    static bool releasing()
    {
        return s_pending > 0;
    }
    // Gives the free memory back to the system on a worker thread, once the releases under way
    // have ended (at once when none is).
    static void giveBack()
    {
        setUp();
        s_wanted = true;
        if (s_pending == 0 && s_wanted.exchange(false))
            QThreadPool::globalInstance()->start(trimNow);
    }
    // Gives the free memory back to the system from this thread, at once: a worker thread that has
    // let go of a large answer.
    static void giveBackHere()
    {
        trimNow();
    }
    // How many times the memory was given back (for tests).
    static int givenBackCount()
    {
        return s_givenBack;
    }

private:
    // Runs on a worker thread: returning the free pages of a large heap takes a while.
    static void trimNow()
    {
        // Under the address sanitizer the memory is its allocator's: glibc's heap is never set up,
        // and two first trims at once read it half made.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
        malloc_trim(0);
#endif
        ++s_givenBack;
    }

    static inline std::atomic<int> s_pending{0};
    static inline std::atomic<bool> s_wanted{false};
    static inline std::atomic<int> s_givenBack{0};
};

// Drops `held` on a worker thread once the interface thread is back in its event loop (by then
// whoever shared it has let go), so that freeing a long list does not block the interface. Only
// for plain data: no widget, pixmap or icon.
template <class T> void releaseOffThread(T held)
{
    FreedMemory::releaseStarted();
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)]() mutable {
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable {
            held = T();
            FreedMemory::releaseEnded();
        });
    });
}

} // namespace halix
