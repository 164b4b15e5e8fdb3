// The platform recorder against a real audio server: a private PulseAudio daemon with one
// input at a time, either a source remapped from the monitor of a null sink that plays a 440 Hz
// tone, or a sine source that renders two seconds ahead and hands them out at once.
#include "utils/audio/QtAudioRecorder.h"
#include "assistant/WavReading.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace halix::test {
namespace {

constexpr double kToneHz = 440;
constexpr double kToneAmplitude = 0.5;
constexpr int kRecordMs = 3000;

// A source of the daemon: its name and the module that makes it.
struct Input
{
    QString name;
    QStringList module;
};
const Input kToneInput{QStringLiteral("halix_capture"),
                       {QStringLiteral("module-remap-source"), QStringLiteral("master=halix_null.monitor"),
                        QStringLiteral("source_name=halix_capture")}};
const Input kSineInput{QStringLiteral("halix_sine"),
                       {QStringLiteral("module-sine-source"), QStringLiteral("source_name=halix_sine"),
                        QStringLiteral("frequency=%1").arg(kToneHz)}};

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
        // No session bus: two daemons of parallel tests would claim the same name on it.
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + m_runtime + QStringLiteral("/no-bus"));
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

    // Empty when the daemon runs with its null sink.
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
        if (!waitUntil([&] { return ready() || m_daemon.state() == QProcess::NotRunning; }) || !ready())
            return QStringLiteral("pulseaudio did not answer: ") + QString::fromUtf8(m_daemon.readAll());
        return {};
    }

    // Makes that input the only source and the default one. QtMultimedia 6.4 takes the first
    // source it knows as the default input, so the other one goes.
    QString useInput(const Input& input)
    {
        if (m_input == &input)
            return {};
        if (m_input) {
            if (QString e = run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_input->module.first()});
                !e.isEmpty())
                return e;
            m_input = nullptr;
        }
        if (QString e = run(QStringLiteral("pactl"), QStringList{QStringLiteral("load-module")} + input.module);
            !e.isEmpty())
            return e;
        m_input = &input;
        return run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), input.name});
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
        if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                   QString::fromUtf8(process.readAll());
        return {};
    }

    QString m_runtime;
    QString m_home;
    QProcessEnvironment m_env;
    QProcess m_daemon;
    QProcess m_player;
    const Input* m_input = nullptr;
};

// One daemon for the suite: QtMultimedia's PulseAudio client connects once in a process.
class QtAudioRecorderReal : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        // The client side of this process finds the private daemon.
        s_runtime =
            std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (s_folder->path() + QStringLiteral("/run")).toUtf8());
        s_home = std::make_unique<ScopedEnv>("HOME", (s_folder->path() + QStringLiteral("/home")).toUtf8());
        s_server = std::make_unique<ScopedEnv>("PULSE_SERVER", std::nullopt);
        s_audio = std::make_unique<PrivateAudioServer>(s_folder->path());
        s_started = s_audio->start();
    }
    static void TearDownTestSuite()
    {
        s_audio.reset();
        s_server.reset();
        s_home.reset();
        s_runtime.reset();
        s_folder.reset();
    }

    // Makes that source the default input, once QtMultimedia sees it so.
    ::testing::AssertionResult useInput(const Input& input)
    {
        if (!s_started.isEmpty())
            return ::testing::AssertionFailure() << s_started.toStdString();
        if (const QString e = s_audio->useInput(input); !e.isEmpty())
            return ::testing::AssertionFailure() << e.toStdString();
        if (!waitUntil([&] { return QMediaDevices::defaultAudioInput().id() == input.name.toUtf8(); }))
            return ::testing::AssertionFailure()
                   << "QtMultimedia's default input is " << QMediaDevices::defaultAudioInput().id().toStdString()
                   << ", not " << input.name.toStdString();
        return ::testing::AssertionSuccess();
    }

    QString folder() const { return s_folder->path(); }
    PrivateAudioServer& audio() { return *s_audio; }

private:
    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline std::unique_ptr<ScopedEnv> s_runtime, s_home, s_server;
    static inline std::unique_ptr<PrivateAudioServer> s_audio;
    static inline QString s_started;
};

TEST_F(QtAudioRecorderReal, RecordsAToneFromAPrivateAudioServer)
{
    ASSERT_TRUE(useInput(kToneInput));
    const QString playing = audio().playTone(folder());
    ASSERT_TRUE(playing.isEmpty()) << playing.toStdString();

    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    ASSERT_FALSE(input.isNull()) << "no audio input seen by QtMultimedia";

    const QString path = folder() + QStringLiteral("/request.wav");
    QtAudioRecorder recorder;
    QElapsedTimer sinceFirstChunk;
    qreal loudest = 0;
    QObject::connect(&recorder, &AudioRecorder::waveform, &recorder, [&](const QList<qreal>& levels) {
        if (!sinceFirstChunk.isValid())
            sinceFirstChunk.start();
        EXPECT_EQ(levels.size(), AudioTake::kWaveLevels);
        loudest = std::max(loudest, levels.last());
    });
    ASSERT_TRUE(recorder.start(path)) << "capture did not start on " << input.description().toStdString();
    // Capture begins a moment after start; record 3 s from the first chunk.
    ASSERT_TRUE(waitUntil([&] { return sinceFirstChunk.isValid() && sinceFirstChunk.elapsed() >= kRecordMs; }))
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

// The sine source hands out two seconds at a time, ahead of the clock. The wave still gains one
// level per 20 ms as the time held passes, never more, and the file ends at the stop.
TEST_F(QtAudioRecorderReal, FollowsTheClockOfASourceThatDeliversSecondsAhead)
{
    ASSERT_TRUE(useInput(kSineInput));
    constexpr int kLevels = 120; // 2.4 s of wave
    const QString path = folder() + QStringLiteral("/ahead.wav");
    QtAudioRecorder recorder;
    QElapsedTimer outer; // from before the start to after the stop: the time held lies within it
    int levels = 0;
    qint64 aheadAtMs = -1;
    QObject::connect(&recorder, &AudioRecorder::waveform, &recorder, [&](const QList<qreal>& wave) {
        levels = int(std::count_if(wave.cbegin(), wave.cend(), [](qreal level) { return level > 0.1; }));
        if (aheadAtMs < 0 && levels > outer.elapsed() / AudioTake::kSliceMs)
            aheadAtMs = outer.elapsed();
    });
    outer.start();
    ASSERT_TRUE(recorder.start(path));
    QElapsedTimer inner; // from after the start to before the stop: within the time held
    inner.start();
    ASSERT_TRUE(waitUntil([&] { return levels >= kLevels; })) << "the wave has " << levels << " levels";
    const qint64 innerMs = inner.elapsed();
    ASSERT_TRUE(recorder.stop());
    const qint64 outerMs = outer.elapsed();
    EXPECT_EQ(aheadAtMs, -1) << "the wave ran ahead of the clock at " << aheadAtMs << " ms";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    const WavInfo info = readHeader(wav);
    ASSERT_GT(info.rate, 0u);
    EXPECT_GE(info.frames(), innerMs * info.rate / 1000 - 1) << "held " << innerMs << " to " << outerMs << " ms";
    EXPECT_LE(info.frames(), outerMs * info.rate / 1000) << "held " << innerMs << " to " << outerMs << " ms";
    const std::vector<double> samples = firstChannel(wav, info);
    ASSERT_FALSE(samples.empty());
    EXPECT_GT(std::abs(*std::max_element(samples.begin(), samples.end(),
                                         [](double a, double b) { return std::abs(a) < std::abs(b); })),
              0.1);
}

} // namespace
} // namespace halix::test
