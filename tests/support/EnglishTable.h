#pragma once

#include "i18n/Translation.h"

#include <gtest/gtest.h>

namespace halix::test {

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

} // namespace halix::test
