// Shared main of the test programs: a QApplication on the offscreen platform.
#include "support/Wait.h"
#include "utils/Tasks.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Tasks a test left running end while the application is still there.
    halix::test::waitUntil([] { return halix::detachedTasksRunning() == 0; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int leaks = 0;
#if defined(__SANITIZE_ADDRESS__)
    // _Exit skips the leak check at exit: run it here (it does nothing unless detect_leaks is on).
    leaks = __lsan_do_recoverable_leak_check();
#endif
    // The process ends here: the holders that static storage keeps (secure storage, network
    // manager) are not torn down after the application they belong to.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result != 0 ? result : (leaks != 0 ? 1 : 0));
}
