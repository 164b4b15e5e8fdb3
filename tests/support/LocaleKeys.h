#pragma once

// Checks that translation keys named by the code exist in every shipped language.
#include "models/json/Json.h"
#include "support/Fixtures.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace halix::test {

// The labels of every value of an enumeration wrapper.
template <class Wrapper> void addLabels(QStringList& keys)
{
    for (const auto& value : Wrapper::values())
        keys.append(value.labelKey());
}

// Every key must be a non-empty text in each language's merged table.
inline void expectInEveryLanguage(const QStringList& keys)
{
    for (const char* code : {"fr", "en", "de", "es", "nl", "it"}) {
        const json::Json texts = readJsonFile(QStringLiteral(":/resources/locales/%1.json").arg(QLatin1String(code)));
        for (const auto& key : keys) {
            const auto it = texts.find(key.toStdString());
            EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
                << code << ": " << key.toStdString();
        }
    }
}

} // namespace halix::test
