#pragma once

#include "utils/audio/AudioRecorder.h"
#include "utils/audio/AudioTake.h"

#include <QAudioSource>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace halix {

// QAudioSource of the default input (16 kHz mono 16-bit when the device takes it, else its
// preferred format) asked for small fragments and read as it captures; an AudioTake keeps the
// file and the wave to the time held.
class QtAudioRecorder : public AudioRecorder
{
public:
    explicit QtAudioRecorder(QObject* parent = nullptr);
    ~QtAudioRecorder() override;

    bool start(const QString& path) override;
    bool stop() override;
    bool isRecording() const override { return m_source != nullptr; }

    // The source's buffer: two slices of the wave.
    static constexpr int kBufferMs = 2 * AudioTake::kSliceMs;

private:
    void read();
    void pump();
    qint64 heldUs() const { return m_held.nsecsElapsed() / 1000; }

    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_device;
    AudioTake m_take;
    QElapsedTimer m_held;
    QTimer m_pump;
};

} // namespace halix
