// pbx/...: the music library of the signed-in site: list, download, delete and upload.
#include "support/FakeMultipart.h"
#include "support/FakeOperator.h"
#include "support/FakeOperatorRoutes.h"
#include "support/Fixtures.h"

#include <stdexcept>

namespace halix::test {

namespace {

// The index of the music `id` names in the site's library, or -1.
qsizetype indexOf(const FakeSite& site, const QString& id)
{
    bool ok = false;
    const qint64 musicId = id.toLongLong(&ok);
    // An id that is not a number gives the same -1 as an unknown one, so the handlers answer both
    // with 404.
    if (!ok)
        return -1;
    for (qsizetype i = 0; i < site.musics.size(); ++i)
        if (site.musics[i].musicId == musicId)
            return i;
    return -1;
}

// The length of an MPEG audio file in whole seconds, from the bit rate of its first frame
// (constant bit rate assumed); 0 when no frame is found.
qint64 mp3Seconds(const QByteArray& bytes)
{
    qsizetype offset = 0;
    // The tag's size is held in four bytes of seven bits each and leaves out the 10-byte header.
    // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the search starts at 267. Skipping the tag
    // keeps embedded data, such as a cover picture, from being taken for a frame.
    if (bytes.startsWith("ID3") && bytes.size() >= 10) {
        const auto b = [&](int i) { return static_cast<quint8>(bytes[i]) & 0x7F; };
        offset = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    // A frame header takes four bytes, so the search ends where four no longer fit. A tag size
    // that points past the end skips the loop and gives 0.
    for (qsizetype i = offset; i + 3 < bytes.size(); ++i) {
        const auto b0 = static_cast<quint8>(bytes[i]);
        const auto b1 = static_cast<quint8>(bytes[i + 1]);
        const auto b2 = static_cast<quint8>(bytes[i + 2]);
        // A header starts with eleven set bits. For FF FB the second byte passes the mask, its
        // layer bits are 01 and its version bits are 3, so the first table is used.
        if (b0 != 0xFF || (b1 & 0xE0) != 0xE0 || ((b1 >> 1) & 3) != 1) // layer III only
            continue;
        const int version = (b1 >> 3) & 3; // 3: MPEG-1
        // The upper four bits of the third byte are the index: 0x90 gives 9, which is 128 in the
        // first table and 80 in the second.
        const int kbps = (version == 3 ? mpeg1 : mpeg2)[b2 >> 4];
        // Such a candidate has no usable rate and would make the division below divide by zero, so
        // the search moves on.
        if (kbps == 0)
            continue;
        // Bits from the first frame to the end, divided by bits per second and rounded down:
        // 330000 bytes at 128 kbit/s are 2640000 / 128000 = 20.625, so 20.
        return (bytes.size() - i) * 8 / (qint64(kbps) * 1000);
    }
    return 0;
}

// Lists the library without the audio bytes. An empty library still gives an array, because infos
// starts as one.
json::Json musicInfos(const FakeSite& site)
{
    json::Json infos = json::Json::array();
    for (const FakeMusic& music : site.musics) {
        json::Json info = json::Json::object();
        info["music_id"] = music.musicId;
        info["name"] = music.name.toStdString();
        info["duration"] = music.duration;
        infos.push_back(std::move(info));
    }
    json::Json answer = json::Json::object();
    answer["musics_infos"] = std::move(infos);
    return answer;
}

json::Json message(const char* text)
{
    json::Json answer = json::Json::object();
    answer["message"] = text;
    return answer;
}

} // namespace

// Durations come from library.json here; mp3Seconds serves uploads only. An entry that lacks a
// field makes at() throw, so the load fails as a whole.
QList<FakeMusic> loadSampleMusics(const QString& fixturesDir)
{
    const QString dir = fixturesDir + QStringLiteral("/sample-site/music/");
    const json::Json library = readJsonFile(dir + QStringLiteral("library.json"));
    QList<FakeMusic> musics;
    for (const json::Json& entry : library) {
        FakeMusic music;
        music.musicId = entry.at("music_id").get<qint64>();
        music.name = QString::fromStdString(entry.at("name").get<std::string>());
        music.duration = entry.at("duration").get<qint64>();
        music.bytes = readFileBytes(dir + QString::fromStdString(entry.at("file").get<std::string>()));
        musics.append(music);
    }
    return musics;
}

// Each handler is wrapped by forSite and works on the signed-in site's own library, so a delete or
// an upload shows in the next list.
void registerMusicRoutes(FakeOperator& server)
{
    server.apiRoute("GET", QStringLiteral("pbx/getMusicList"),
                    forSite([](FakeSite& site, const FakeRequest&) { return FakeResponse::json(musicInfos(site)); }));

    server.apiRoute("GET", QStringLiteral("pbx/getMusic/{id}"), forSite([](FakeSite& site, const FakeRequest& request) {
                        const qsizetype i = indexOf(site, request.captures.value(QStringLiteral("id")));
                        if (i < 0)
                            return FakeResponse::error(404, QStringLiteral("Music not found"));
                        FakeResponse answer;
                        answer.body = site.musics[i].bytes;
                        answer.withHeader("Content-Type", "audio/mpeg");
                        return answer;
                    }));

    server.apiRoute("DELETE", QStringLiteral("pbx/deleteMusic/{id}"),
                    forSite([](FakeSite& site, const FakeRequest& request) {
                        const qsizetype i = indexOf(site, request.captures.value(QStringLiteral("id")));
                        if (i < 0)
                            return FakeResponse::error(404, QStringLiteral("Music not found"));
                        site.musics.removeAt(i);
                        return FakeResponse::json(message("Music deleted"));
                    }));

    server.apiRoute("POST", QStringLiteral("pbx/addMusic"), forSite([](FakeSite& site, const FakeRequest& request) {
                        const auto file = formPart(request, QStringLiteral("file"));
                        // A part may come without a file name or with an empty one; both are
                        // refused, since the file name becomes the music's name.
                        if (!file || !file->fileName || file->fileName->isEmpty())
                            return FakeResponse::error(400, QStringLiteral("Expected a file part named file"));
                        FakeMusic music;
                        // The counter only goes up here, so an upload after a delete does not
                        // reuse the deleted id.
                        music.musicId = site.nextMusicId++;
                        music.name = *file->fileName;
                        music.duration = mp3Seconds(file->content);
                        music.bytes = file->content;
                        site.musics.append(music);
                        return FakeResponse::json(message("Music added"));
                    }));
}

} // namespace halix::test
