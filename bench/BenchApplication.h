#pragma once

#include <QApplication>

// The application of a benchmark program, offscreen unless QT_QPA_PLATFORM names a platform.
// Never destroyed: Qt makes its pointing device after the application, on the first input, so
// the device registry would be gone before the application's destructor unregisters the device.
inline QApplication& benchApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}
