#pragma once

#include "i18n/Translation.h"

#include <gtest/gtest.h>

namespace halix::test {

// Installs the table of a language for the test and restores the previous one after it.
class LanguageTable
{
public:
    explicit LanguageTable(const char* code) : m_previous(AppLocalizations::of())
    {
        AppLocalizations table(QString::fromLatin1(code));
        EXPECT_TRUE(table.load()) << code;
        AppLocalizations::install(table);
    }
    ~LanguageTable() { AppLocalizations::install(m_previous); }

private:
    AppLocalizations m_previous;
};

// The English table for the test.
class EnglishTable : public LanguageTable
{
public:
    EnglishTable() : LanguageTable("en") {}
};

} // namespace halix::test
