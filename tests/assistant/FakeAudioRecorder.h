/*
 * Stands in for a real recorder by writing a fixed WAV file and counting calls in a log that the
 * test shares and can read after the recorder is gone.
 */
#pragma once

#include "utils/audio/AudioRecorder.h"
#include "utils/audio/WavFileWriter.h"

namespace halix::test {

// Writes one second of silence as a WAV on stop; `startWorks` false refuses to start.
class FakeAudioRecorder : public AudioRecorder
{
public:
    struct Log
    {
        int starts = 0;
        int stops = 0;
    };

    FakeAudioRecorder(std::shared_ptr<Log> log, bool startWorks) : m_log(std::move(log)), m_startWorks(startWorks) {}

    bool start(const QString& path) override
    {
        // Counted before the check, so a refused start shows up too.
        ++m_log->starts;
        if (!m_startWorks || !m_writer.open(path, 16000, 1, 16))
            return false;
        m_recording = true;
        return true;
    }
    bool stop() override
    {
        if (!m_recording)
            return false;
        ++m_log->stops;
        m_recording = false;
        // 16000 samples of 2 bytes, on one channel, make the second: 32000 bytes.
        m_writer.append(QByteArray(32000, '\0'));
        return m_writer.finalise();
    }
    bool isRecording() const override { return m_recording; }

private:
    std::shared_ptr<Log> m_log;
    bool m_startWorks;
    bool m_recording = false;
    WavFileWriter m_writer;
};

} // namespace halix::test
