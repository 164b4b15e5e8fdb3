#pragma once

#include "i18n/Translation.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace halix::ui::test {

// Installs the English table for the test and restores the previous one after it.
class EnglishTable
{
public:
    EnglishTable() : m_previous(AppLocalizations::of())
    {
        AppLocalizations en(QStringLiteral("en"));
        EXPECT_TRUE(en.load());
        AppLocalizations::install(en);
    }
    ~EnglishTable() { AppLocalizations::install(m_previous); }

private:
    AppLocalizations m_previous;
};

// Shows a widget in its own active window so that it can take the keyboard focus.
inline void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

} // namespace halix::ui::test
