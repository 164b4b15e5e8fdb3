// A recording fed by hand, as a source would deliver it: chunks of any cut, early or late,
// against the time held.
#include "utils/audio/AudioTake.h"
#include "assistant/WavReading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace halix::test {
namespace {

constexpr qint64 kUsPerMs = 1000;
constexpr int kSliceMs = AudioTake::kSliceMs;

QAudioFormat makeFormat(int rate, int channels, QAudioFormat::SampleFormat sample)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sample);
    return format;
}

qint64 framesIn(const QAudioFormat& format, qint64 ms)
{
    return ms * format.sampleRate() / 1000;
}

void putSample(char* at, QAudioFormat::SampleFormat sample, double value)
{
    switch (sample) {
    case QAudioFormat::UInt8:
        *at = char(quint8(std::lround(128 + value * 127)));
        break;
    case QAudioFormat::Int16:
        qToLittleEndian<qint16>(qint16(std::lround(value * 32767)), at);
        break;
    default:
        qToLittleEndian<qint32>(qint32(std::llround(value * 2147483647.0)), at);
        break;
    }
}

// The level the wave must show for slice k of the signal below.
double sliceLevel(qint64 slice)
{
    return double(slice % 11 + 1) / 12;
}

// A known signal: in each 20 ms slice the first channel reaches that slice's level at one frame
// (a different place in each slice, alternately positive and negative) and stays at half of it
// elsewhere; the other channels are at full scale, which the wave ignores.
QByteArray signal(const QAudioFormat& format, qint64 ms)
{
    const qint64 frames = framesIn(format, ms);
    const qint64 sliceFrames = framesIn(format, kSliceMs);
    const int frameBytes = format.bytesPerFrame();
    QByteArray bytes(frames * frameBytes, Qt::Uninitialized);
    for (qint64 f = 0; f < frames; ++f) {
        const qint64 slice = f / sliceFrames;
        const double level = sliceLevel(slice);
        const bool peak = f % sliceFrames == slice * 7919 % sliceFrames;
        const double value = peak ? (slice % 2 ? -level : level) : (f % 2 ? level / 2 : -level / 2);
        char* frame = bytes.data() + f * frameBytes;
        putSample(frame, format.sampleFormat(), value);
        for (int c = 1; c < format.channelCount(); ++c)
            putSample(frame + c * format.bytesPerSample(), format.sampleFormat(), c % 2 ? 1.0 : -1.0);
    }
    return bytes;
}

// How a source hands out its chunks: each as soon as its first frame is due (a source that
// renders ahead), or once its last frame was captured (a microphone).
enum class Delivery { Ahead, Behind };

// A source cutting a signal into chunks of `chunkBytes`, handing them out as `delivery` says.
class FakeSource
{
public:
    FakeSource(QAudioFormat format, QByteArray audio, qsizetype chunkBytes, Delivery delivery)
        : m_format(format), m_audio(std::move(audio)), m_chunkBytes(chunkBytes), m_delivery(delivery)
    {}

    // Gives the take every chunk due by `ms` from the start.
    void deliverUpTo(AudioTake& take, qint64 ms)
    {
        while (m_at < m_audio.size()) {
            const qsizetype end = std::min(m_at + m_chunkBytes, m_audio.size());
            const qsizetype due = m_delivery == Delivery::Ahead ? m_at : end;
            if (due / m_format.bytesPerFrame() > framesIn(m_format, ms))
                return;
            take.capture(QByteArrayView(m_audio).sliced(m_at, end - m_at));
            m_at = end;
        }
    }
    qint64 framesDelivered() const { return m_at / m_format.bytesPerFrame(); }

private:
    QAudioFormat m_format;
    QByteArray m_audio;
    qsizetype m_chunkBytes;
    Delivery m_delivery;
    qsizetype m_at = 0;
};

WavInfo readWav(const QString& path, QByteArray* bytes = nullptr)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    if (bytes)
        *bytes = wav;
    return readHeader(wav);
}

struct FormatCase
{
    const char* name;
    int rate;
    int channels;
    QAudioFormat::SampleFormat sample;
};

struct CutCase
{
    const char* name;
    qint64 chunkMs;
    int extraBytes; // added to each chunk, so that chunks end inside a frame
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(Delivery d, std::ostream* os)
{
    *os << (d == Delivery::Ahead ? "ahead" : "behind");
}

const FormatCase kFormats[] = {
    {"16k_mono_int16", 16000, 1, QAudioFormat::Int16},
    {"48k_stereo_int32", 48000, 2, QAudioFormat::Int32},
    {"8k_mono_uint8", 8000, 1, QAudioFormat::UInt8},
    {"44k1_stereo_int16", 44100, 2, QAudioFormat::Int16},
};

const CutCase kCuts[] = {
    {"10ms", 10, 0},
    {"100ms", 100, 0},
    {"2s", 2000, 0},
    {"7ms_and_a_byte", 7, 1},
};

using WaveParam = std::tuple<FormatCase, CutCase, Delivery>;

class AudioTakeWave : public ::testing::TestWithParam<WaveParam>
{
};

// Held for 6 s and read every 10 ms: the wave gains one level per 20 ms of audio as its time
// comes, never ahead of the clock, with the same levels whatever the cut; the file holds the
// 6 s given.
TEST_P(AudioTakeWave, OneLevelPerSliceOfAudioHeld)
{
    const auto& [formatCase, cut, delivery] = GetParam();
    const QAudioFormat format = makeFormat(formatCase.rate, formatCase.channels, formatCase.sample);
    constexpr qint64 kHeldMs = 6000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    AudioTake take;
    ASSERT_TRUE(take.open(path, format));
    FakeSource source(format, signal(format, kHeldMs), format.bytesForDuration(cut.chunkMs * kUsPerMs) + cut.extraBytes,
                      delivery);

    const qint64 sliceFrames = framesIn(format, kSliceMs);
    for (qint64 ms = 0; ms <= kHeldMs; ms += 10) {
        source.deliverUpTo(take, ms);
        ASSERT_TRUE(take.advance(ms * kUsPerMs));
        const qint64 audible = std::min(source.framesDelivered(), framesIn(format, ms));
        ASSERT_EQ(take.slices(), audible / sliceFrames) << "at " << ms << " ms";
    }
    ASSERT_TRUE(take.finish(kHeldMs * kUsPerMs));

    EXPECT_EQ(take.slices(), kHeldMs / kSliceMs);
    const QList<qreal>& levels = take.levels();
    ASSERT_EQ(levels.size(), AudioTake::kWaveLevels);
    for (int i = 0; i < AudioTake::kWaveLevels; ++i) {
        const qint64 slice = take.slices() - AudioTake::kWaveLevels + i;
        ASSERT_NEAR(levels[i], sliceLevel(slice), 0.02) << "slice " << slice;
    }

    QByteArray wav;
    const WavInfo info = readWav(path, &wav);
    EXPECT_EQ(info.rate, quint32(format.sampleRate()));
    EXPECT_EQ(info.channels, format.channelCount());
    EXPECT_EQ(info.bits, format.bytesPerSample() * 8);
    EXPECT_EQ(info.frames(), framesIn(format, kHeldMs));
    EXPECT_EQ(wav.mid(44, info.dataSize), signal(format, kHeldMs)) << "the file holds the audio given, in order";
}

std::string waveCaseName(const ::testing::TestParamInfo<WaveParam>& info)
{
    const auto& [format, cut, delivery] = info.param;
    return std::string(format.name) + "_" + cut.name + "_" + ::testing::PrintToString(delivery);
}

INSTANTIATE_TEST_SUITE_P(Cuts, AudioTakeWave,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::ValuesIn(kCuts),
                                            ::testing::Values(Delivery::Ahead, Delivery::Behind)),
                         waveCaseName);

// Stopped at a time of its own, a take's file holds the audio up to the stop: nothing a source
// delivered ahead of it, all that it delivered before it, and nothing made up when the source
// gave less.
TEST(AudioTake, FileEndsAtTheStop)
{
    struct Case
    {
        const char* name;
        qint64 chunkMs;
        Delivery delivery;
        qint64 stopMs;
        qint64 fileMs;
    };
    const Case cases[] = {
        {"2s_ahead_stopped_at_2.4s", 2000, Delivery::Ahead, 2400, 2400},
        {"2s_ahead_stopped_at_5.3s", 2000, Delivery::Ahead, 5300, 5300},
        {"10ms_ahead_stopped_between_reads", 10, Delivery::Ahead, 1234, 1234},
        {"100ms_behind_stopped_within_a_chunk", 100, Delivery::Behind, 2950, 2900},
        {"2s_behind_stopped_at_2.4s", 2000, Delivery::Behind, 2400, 2000},
        {"stopped_at_once", 20, Delivery::Ahead, 0, 0},
    };
    const QAudioFormat format = makeFormat(16000, 1, QAudioFormat::Int16);
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wav"));
        AudioTake take;
        ASSERT_TRUE(take.open(path, format));
        FakeSource source(format, signal(format, 8000), format.bytesForDuration(c.chunkMs * kUsPerMs), c.delivery);
        // Read every 20 ms until the stop, then once more at the stop, as the recorder does.
        for (qint64 ms = 0; ms < c.stopMs; ms += 20) {
            source.deliverUpTo(take, ms);
            ASSERT_TRUE(take.advance(ms * kUsPerMs));
        }
        source.deliverUpTo(take, c.stopMs);
        ASSERT_TRUE(take.finish(c.stopMs * kUsPerMs));

        QByteArray wav;
        const WavInfo info = readWav(path, &wav);
        EXPECT_EQ(info.frames(), framesIn(format, c.fileMs));
        EXPECT_EQ(info.dataSize * 1000 / info.byteRate, quint32(c.fileMs));
        EXPECT_EQ(wav.mid(44), signal(format, c.fileMs));
        EXPECT_EQ(take.slices(), c.fileMs / kSliceMs);
    }
}

// A new take starts from a flat wave and an empty file, whatever the last one left.
TEST(AudioTake, OpenStartsAfresh)
{
    const QAudioFormat format = makeFormat(16000, 1, QAudioFormat::Int16);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    AudioTake take;
    ASSERT_TRUE(take.open(path, format));
    take.capture(signal(format, 1010));
    ASSERT_TRUE(take.advance(510 * kUsPerMs)); // ends within a slice
    ASSERT_EQ(take.slices(), 25);

    ASSERT_TRUE(take.open(path, format));
    EXPECT_EQ(take.slices(), 0);
    EXPECT_EQ(take.levels(), QList<qreal>(AudioTake::kWaveLevels, 0.0));
    take.capture(signal(format, 30));
    ASSERT_TRUE(take.finish(100 * kUsPerMs));
    EXPECT_EQ(take.slices(), 1);
    EXPECT_EQ(readWav(path).frames(), framesIn(format, 30)) << "nothing captured for the last take remains";
}

} // namespace
} // namespace halix::test
