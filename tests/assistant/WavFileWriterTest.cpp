/*
 * Writes WAV files into a temporary directory with WavFileWriter and checks the bytes read back
 * from disk. The tests follow the writer's call order: open, then append for each chunk, then
 * finalise, and the result is read once finalise has returned true. Small little-endian helpers
 * pick the header fields out by byte offset.
 */
#include "utils/audio/WavFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace halix::test {

namespace {
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
} // namespace

TEST(WavFileWriter, HeaderAndSizes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    struct Case
    {
        int rate, channels, bits;
        QList<qsizetype> chunks;
        qsizetype fileSize;
    };
    // fileSize is the 44-byte header plus the data, rounded up to an even length: 100 + 300 gives
    // 444, 3 gives 44 + 3 + 1 = 48, and no chunk at all leaves the bare header.
    const std::vector<Case> cases{
        {16000, 1, 16, {}, 44},
        {16000, 1, 16, {100, 300}, 444},
        {48000, 2, 16, {3}, 48}, // odd data size gets one pad byte
        {44100, 2, 32, {8}, 52},
    };
    for (const Case& c : cases) {
        WavFileWriter w;
        // The cases share one path, so open must also replace a longer file: the 444 bytes of the
        // second case are followed by 48.
        ASSERT_TRUE(w.open(path, c.rate, c.channels, c.bits));
        qsizetype total = 0;
        for (qsizetype n : c.chunks) {
            ASSERT_TRUE(w.append(QByteArray(n, '\x01')));
            total += n;
        }
        ASSERT_TRUE(w.finalise());
        const QByteArray b = readAll(path);
        // Fatal on a mismatch: the expected sizes are at least 44, so the fixed offsets below stay
        // inside the array.
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b.left(4), "RIFF");
        EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
        // The RIFF size leaves out its own first 8 bytes but counts the pad: 40 for the 48-byte
        // file.
        EXPECT_EQ(u32(b, 4), quint32(b.size() - 8));
        EXPECT_EQ(u32(b, 16), 16u);
        EXPECT_EQ(u16(b, 20), 1);
        EXPECT_EQ(u16(b, 22), c.channels);
        EXPECT_EQ(u32(b, 24), quint32(c.rate));
        EXPECT_EQ(u32(b, 28), quint32(c.rate * c.channels * c.bits / 8));
        EXPECT_EQ(u16(b, 32), c.channels * c.bits / 8);
        EXPECT_EQ(u16(b, 34), c.bits);
        EXPECT_EQ(b.mid(36, 4), "data");
        // The data size leaves the pad byte out: 3 for the 48-byte file.
        EXPECT_EQ(u32(b, 40), quint32(total));
    }
}

TEST(WavFileWriter, OpenTruncatesAnEarlierRecording)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    {
        // The block closes the file before the writer opens it, so its 10000 bytes are on disk by
        // then.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, 'x'));
    }
    WavFileWriter w;
    ASSERT_TRUE(w.open(path, 16000, 1, 16));
    ASSERT_TRUE(w.append(QByteArray(10, '\0')));
    ASSERT_TRUE(w.finalise());
    // 44 + 10 bytes; a file that was overwritten but not cut would still have 10000.
    EXPECT_EQ(readAll(path).size(), 54);
    EXPECT_FALSE(w.append(QByteArray(2, '\0'))); // closed
}

TEST(WavFileWriter, UnwritablePathFails)
{
    WavFileWriter w;
    EXPECT_FALSE(w.open(QStringLiteral("/nonexistent-dir/x.wav"), 16000, 1, 16));
    EXPECT_FALSE(w.finalise());
}

} // namespace halix::test
