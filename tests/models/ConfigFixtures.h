#pragma once

#include "models/json/Json.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace halix::test {

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(QStringLiteral(HALIX_FIXTURES_DIR "/config/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

inline json::Json fixture(const QString& name)
{
    return json::parse(fixtureBytes(name));
}

inline json::Json::json_pointer pointer(const char* path)
{
    return json::Json::json_pointer(path);
}

} // namespace halix::test
