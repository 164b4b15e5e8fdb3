#pragma once

#include <QByteArray>

#include <ostream>
#include <vector>

namespace halix::test {

// A document whose tree takes many times its text: an object whose one unknown key holds a list of
// one shape of item (a leaf inside `depth` openings), or, keyed, an object of many keys ("k1",
// "k2", ...) each holding one item. Built when a case runs, never while a program lists its tests.
struct HeavyDocument
{
    const char* name;
    const char* open;
    const char* leaf;
    const char* close;
    int depth;
    qint64 bytes; // at least, in whole items
    bool keyed = false;

    QByteArray item() const { return QByteArray(open).repeated(depth) + leaf + QByteArray(close).repeated(depth); }

    QByteArray text() const
    {
        const QByteArray head = keyed ? "{" : "{\"padding\":[";
        const QByteArray tail = keyed ? "}" : "]}";
        const QByteArray one = item();
        QByteArray all;
        all.reserve(bytes + one.size() + 64);
        all += head;
        for (qint64 i = 0; all.size() + qint64(tail.size()) < bytes; ++i) {
            if (i > 0)
                all += ',';
            if (keyed)
                all += "\"k" + QByteArray::number(i + 1) + "\":";
            all += one;
        }
        return all + tail;
    }
};

inline std::ostream& operator<<(std::ostream& os, const HeavyDocument& d)
{
    return os << d.name;
}

// Each shape of the fuzzer's finds (objects or arrays nested 33 deep, zeros, one-letter texts), and
// objects of many keys each holding objects 500 deep (alone, or with a second key at each level
// that comes after the deep one), at 7.9 and 35 MB.
inline const std::vector<HeavyDocument>& heavyDocuments()
{
    constexpr qint64 kSmall = 7'900'000;
    constexpr qint64 kLarge = 35'000'000;
    static const std::vector<HeavyDocument> documents{
        {"deep_objects_7_9_mb", "{\"a\":", "{}", "}", 32, kSmall},
        {"deep_objects_35_mb", "{\"a\":", "{}", "}", 32, kLarge},
        {"zeros_7_9_mb", "", "0", "", 0, kSmall},
        {"zeros_35_mb", "", "0", "", 0, kLarge},
        {"letters_7_9_mb", "", "\"a\"", "", 0, kSmall},
        {"letters_35_mb", "", "\"a\"", "", 0, kLarge},
        {"nested_arrays_7_9_mb", "[", "{}", "]", 32, kSmall},
        {"nested_arrays_35_mb", "[", "{}", "]", 32, kLarge},
        {"keys_of_deep_objects_7_9_mb", "{\"a\":", "0", "}", 500, kSmall, true},
        {"keys_of_deep_objects_35_mb", "{\"a\":", "0", "}", 500, kLarge, true},
        {"keys_of_deep_objects_of_two_keys_7_9_mb", "{\"a\":", "0", ",\"b\":0}", 500, kSmall, true},
        {"keys_of_deep_objects_of_two_keys_35_mb", "{\"a\":", "0", ",\"b\":0}", 500, kLarge, true},
    };
    return documents;
}

} // namespace halix::test
