// The music list reader: one bad element fails the whole list, numbers keep their integer part.
#include "models/music/OrvoMusic.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::OrvoMusic;
using models::OrvoMusics;

// failurePath chooses the branch: null means the text must read as expected, otherwise the read
// must fail at that path.
struct ListCase
{
    const char* name;
    const char* text;
    QList<OrvoMusic> expected; // when read
    const char* failurePath;   // when the read fails
};

TEST(MusicListReader, ReadsOrFailsWhole)
{
    // A failure path counts elements from 0: when the second music lacks its name, the path is
    // musics_infos[1].name, and the good first element is not returned either. Fractions are cut,
    // so 7.9 reads as 7 and 65.99 as 65.
    const QList<ListCase> cases{
        {"empty list", R"({"musics_infos":[]})", {}, nullptr},
        {"order kept",
         R"({"musics_infos":[{"music_id":4,"name":"b.mp3","duration":12},{"music_id":2,"name":"a.mp3","duration":0}]})",
         {{4, "b.mp3", 12}, {2, "a.mp3", 0}},
         nullptr},
        {"fractions dropped toward zero",
         R"({"musics_infos":[{"music_id":7.9,"name":"x","duration":65.99}]})",
         {{7, "x", 65}},
         nullptr},
        {"unknown keys ignored",
         R"({"musics_infos":[{"music_id":1,"name":"x","duration":1,"size":9}],"total":1})",
         {{1, "x", 1}},
         nullptr},
        {"missing name fails the list",
         R"({"musics_infos":[{"music_id":1,"name":"ok","duration":1},{"music_id":2,"duration":3}]})",
         {},
         "musics_infos[1].name"},
        {"null duration",
         R"({"musics_infos":[{"music_id":1,"name":"x","duration":null}]})",
         {},
         "musics_infos[0].duration"},
        {"name not a string", R"({"musics_infos":[{"music_id":1,"name":5,"duration":1}]})", {}, "musics_infos[0].name"},
        {"id as text",
         R"({"musics_infos":[{"music_id":"1","name":"x","duration":1}]})",
         {},
         "musics_infos[0].music_id"},
        {"element not an object", R"({"musics_infos":[3]})", {}, "musics_infos[0]"},
        {"list not an array", R"({"musics_infos":{}})", {}, "musics_infos"},
        {"list missing", R"({})", {}, "musics_infos"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed outside the try block, so only failures of the list reader count as the expected
        // error, not malformed text.
        const json::Json value = json::parse(std::string_view(c.text));
        if (!c.failurePath) {
            EXPECT_EQ(OrvoMusics::fromJson(value).musicsInfos, c.expected);
            continue;
        }
        try {
            OrvoMusics::fromJson(value);
            // Reached only when the read returned normally. Exceptions of other types are not
            // caught here and fail the test too.
            ADD_FAILURE() << "read did not fail";
        } catch (const json::ReadError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(c.failurePath));
        }
    }
}

// Comparing the written bytes fixes the key order music_id, name, duration, and shows that é is
// written as itself and not as an escape. Reading the result back must give an equal list.
TEST(MusicListReader, WritesKeysInOrder)
{
    const OrvoMusics list{{{7, QStringLiteral("é.mp3"), 65}}};
    EXPECT_EQ(json::dump(list.toJson()),
              QByteArray(R"({"musics_infos":[{"music_id":7,"name":"é.mp3","duration":65}]})"));
    EXPECT_EQ(OrvoMusics::fromJson(list.toJson()), list);
}

} // namespace
} // namespace halix::test
