#pragma once

#include "support/EnglishTable.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace halix::ui::test {

using halix::test::EnglishTable;

// Shows a widget in its own active window so that it can take the keyboard focus.
inline void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

} // namespace halix::ui::test
