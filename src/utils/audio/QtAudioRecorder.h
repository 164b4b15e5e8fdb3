#pragma once

#include "utils/audio/AudioRecorder.h"
#include "utils/audio/WavFileWriter.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QPointer>

#include <memory>

namespace halix {

// QAudioSource of the default input (16 kHz mono 16-bit when the device takes it, else its
// preferred format) read as it captures, written by one WavFileWriter.
class QtAudioRecorder : public AudioRecorder
{
public:
    explicit QtAudioRecorder(QObject* parent = nullptr);
    ~QtAudioRecorder() override;

    bool start(const QString& path) override;
    bool stop() override;
    bool isRecording() const override { return m_source != nullptr; }

    static constexpr int kWaveSamples = 256;

private:
    void onReadyRead();
    void pushLevels(const QByteArray& chunk);

    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_device;
    WavFileWriter m_writer;
    QAudioFormat m_format;
    QList<qreal> m_levels;
};

} // namespace halix
