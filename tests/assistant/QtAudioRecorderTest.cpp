// The platform recorder against a real audio server: a private PulseAudio daemon whose null
// sink plays a 440 Hz tone, captured through a source remapped from that sink's monitor.
#include "utils/audio/QtAudioRecorder.h"
#include "support/ConsoleCapture.h"
#include "support/ScopedEnv.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace halix::test {
namespace {

constexpr double kToneHz = 440;
constexpr double kToneAmplitude = 0.5;
constexpr int kRecordMs = 3000;

// The daemon and the player of the tone, stopped by their own pids when the test ends.
class PrivateAudioServer
{
public:
    explicit PrivateAudioServer(const QString& root)
        : m_runtime(root + QStringLiteral("/run")), m_home(root + QStringLiteral("/home"))
    {
        QDir().mkpath(m_runtime);
        QDir().mkpath(m_home);
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        m_env.insert(QStringLiteral("HOME"), m_home);
        m_env.remove(QStringLiteral("PULSE_SERVER"));
    }

    ~PrivateAudioServer()
    {
        for (QProcess* process : {&m_player, &m_daemon}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    // Empty when the daemon runs with its null sink and remapped default source.
    QString start()
    {
        for (const char* tool : {"pulseaudio", "pactl", "paplay", "sox"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool));
        m_daemon.setProcessEnvironment(m_env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink sink_name=halix_null")});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
        if (!waitUntil([&] { return ready() || m_daemon.state() == QProcess::NotRunning; }, 15000) || !ready())
            return QStringLiteral("pulseaudio did not answer: ") + QString::fromUtf8(m_daemon.readAll());
        if (QString e = run(QStringLiteral("pactl"),
                            {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                             QStringLiteral("master=halix_null.monitor"), QStringLiteral("source_name=halix_capture")});
            !e.isEmpty())
            return e;
        return run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("halix_capture")});
    }

    // Plays a long tone into the null sink, without waiting for it.
    QString playTone(const QString& folder)
    {
        const QString tone = folder + QStringLiteral("/tone.wav");
        if (QString e = run(QStringLiteral("sox"),
                            {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                             QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), tone,
                             QStringLiteral("synth"), QStringLiteral("30"), QStringLiteral("sine"),
                             QString::number(kToneHz), QStringLiteral("vol"), QString::number(kToneAmplitude)});
            !e.isEmpty())
            return e;
        m_player.setProcessEnvironment(m_env);
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--device=halix_null"), tone});
        if (!m_player.waitForStarted(5000))
            return QStringLiteral("paplay did not start: ") + m_player.errorString();
        return {};
    }

private:
    bool ready() { return run(QStringLiteral("pactl"), {QStringLiteral("info")}).isEmpty(); }

    // Runs a tool to its end; empty when it succeeded.
    QString run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(15000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                   QString::fromUtf8(process.readAll());
        return {};
    }

    QString m_runtime;
    QString m_home;
    QProcessEnvironment m_env;
    QProcess m_daemon;
    QProcess m_player;
};

struct WavInfo
{
    quint32 riffSize = 0, dataSize = 0, rate = 0, byteRate = 0;
    quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
};

WavInfo readHeader(const QByteArray& wav)
{
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    return {u32(4), u32(40), u32(24), u32(28), u16(20), u16(22), u16(32), u16(34)};
}

// The first channel of each frame, from -1 to 1.
std::vector<double> firstChannel(const QByteArray& wav, const WavInfo& info)
{
    std::vector<double> samples;
    const char* data = wav.constData() + 44;
    for (qsizetype at = 0; at + info.blockAlign <= qsizetype(info.dataSize); at += info.blockAlign) {
        if (info.bits == 16)
            samples.push_back(qFromLittleEndian<qint16>(data + at) / 32768.0);
        else if (info.bits == 32)
            samples.push_back(qFromLittleEndian<qint32>(data + at) / 2147483648.0);
        else
            samples.push_back((quint8(data[at]) - 128) / 128.0);
    }
    return samples;
}

TEST(QtAudioRecorderReal, RecordsAToneFromAPrivateAudioServer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The client side of this process (GStreamer's pulse elements) finds the private daemon.
    ScopedEnv runtime("XDG_RUNTIME_DIR", (folder.path() + QStringLiteral("/run")).toUtf8());
    ScopedEnv home("HOME", (folder.path() + QStringLiteral("/home")).toUtf8());
    ScopedEnv server("PULSE_SERVER", std::nullopt);
    PrivateAudioServer audio(folder.path());
    const QString started = audio.start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    const QString playing = audio.playTone(folder.path());
    ASSERT_TRUE(playing.isEmpty()) << playing.toStdString();

    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    ASSERT_FALSE(input.isNull()) << "no audio input seen by QtMultimedia";

    const QString path = folder.filePath(QStringLiteral("request.wav"));
    QtAudioRecorder recorder;
    QElapsedTimer sinceFirstChunk;
    qreal loudest = 0;
    QObject::connect(&recorder, &AudioRecorder::waveform, &recorder, [&](const QList<qreal>& levels) {
        if (!sinceFirstChunk.isValid())
            sinceFirstChunk.start();
        EXPECT_EQ(levels.size(), QtAudioRecorder::kWaveSamples);
        loudest = std::max(loudest, levels.last());
    });
    ASSERT_TRUE(recorder.start(path)) << "capture did not start on " << input.description().toStdString();
    // Capture begins a moment after start; record 3 s from the first chunk.
    ASSERT_TRUE(waitUntil([&] { return sinceFirstChunk.isValid() && sinceFirstChunk.elapsed() >= kRecordMs; }, 20000))
        << "no audio arrived";
    ASSERT_TRUE(recorder.stop());
    EXPECT_FALSE(recorder.isRecording());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    ASSERT_GE(wav.size(), 44);
    ASSERT_EQ(wav.left(4), "RIFF");
    ASSERT_EQ(wav.mid(8, 8), "WAVEfmt ");
    ASSERT_EQ(wav.mid(36, 4), "data");
    const WavInfo info = readHeader(wav);
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.riffSize, quint32(wav.size() - 8));
    EXPECT_EQ(info.dataSize, quint32(wav.size() - 44));
    ASSERT_GT(info.blockAlign, 0);
    EXPECT_EQ(info.blockAlign, info.channels * info.bits / 8);
    EXPECT_EQ(info.byteRate, info.rate * info.blockAlign);
    EXPECT_EQ(info.dataSize % info.blockAlign, 0u);
    const double seconds = double(info.dataSize) / info.byteRate;
    EXPECT_GE(seconds, 2.5);
    EXPECT_LE(seconds, 10.0);

    // The last 1.5 s lies within the tone: its loudness and pitch.
    const std::vector<double> samples = firstChannel(wav, info);
    const size_t window = std::min(samples.size(), size_t(info.rate * 3 / 2));
    ASSERT_GT(window, size_t(info.rate)) << "less than a second recorded";
    double energy = 0;
    int crossings = 0;
    for (size_t i = samples.size() - window; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        if (i > samples.size() - window && (samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    const double rms = std::sqrt(energy / window);
    const double frequency = crossings / 2.0 / (double(window) / info.rate);
    EXPECT_NEAR(rms, kToneAmplitude / std::sqrt(2.0), 0.1);
    EXPECT_NEAR(frequency, kToneHz, 10);
    EXPECT_GT(loudest, 0.3); // the panel's wave saw the tone
}

} // namespace
} // namespace halix::test
