#pragma once

#include <QByteArray>

namespace halix::test {

// The fuzzer's find: 505,101 arrays nested 33 deep, each holding an empty object (35 MB), as a
// whole text and under one key of an object. Built when first asked for, never while a program
// lists its tests.
inline constexpr qint64 kNestedItems = 505101;
inline constexpr qint64 kNestedDepth = 33;
// The size of nestedArraysInAnObject(), counted without building it.
inline constexpr qint64 kNestedArraysInAnObjectBytes =
    11 + 2 + kNestedItems * (2 * kNestedDepth + 2) + (kNestedItems - 1) + 1;

inline const QByteArray& nestedArrays()
{
    static const QByteArray text = [] {
        const QByteArray one = QByteArray(kNestedDepth, '[') + "{}" + QByteArray(kNestedDepth, ']');
        QByteArray all;
        all.reserve(kNestedItems * (one.size() + 1) + 2);
        all += '[';
        for (qint64 i = 0; i < kNestedItems; ++i) {
            if (i > 0)
                all += ',';
            all += one;
        }
        all += ']';
        return all;
    }();
    return text;
}

inline QByteArray nestedArraysInAnObject()
{
    return "{\"context\":" + nestedArrays() + "}";
}

} // namespace halix::test
