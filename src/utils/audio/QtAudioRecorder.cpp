#include "utils/audio/QtAudioRecorder.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <cmath>

namespace halix {

std::unique_ptr<AudioRecorder> AudioRecorder::create(QObject* parent)
{
    return std::make_unique<QtAudioRecorder>(parent);
}

QtAudioRecorder::QtAudioRecorder(QObject* parent) : AudioRecorder(parent)
{
    m_levels.fill(0.0, kWaveSamples);
}

QtAudioRecorder::~QtAudioRecorder()
{
    stop();
}

bool QtAudioRecorder::start(const QString& path)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    // Only integer PCM is written to the file.
    if (format.sampleFormat() != QAudioFormat::Int16 && format.sampleFormat() != QAudioFormat::Int32 &&
        format.sampleFormat() != QAudioFormat::UInt8)
        format.setSampleFormat(QAudioFormat::Int16);
    m_format = format;
    if (!m_writer.open(path, format.sampleRate(), format.channelCount(), format.bytesPerSample() * 8))
        return false;
    m_source = std::make_unique<QAudioSource>(device, format);
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_writer.finalise();
        return false;
    }
    connect(m_device, &QIODevice::readyRead, this, &QtAudioRecorder::onReadyRead);
    m_levels.fill(0.0, kWaveSamples);
    return true;
}

bool QtAudioRecorder::stop()
{
    if (!m_source)
        return false;
    onReadyRead();
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    m_source->stop();
    m_source.reset();
    m_device = nullptr;
    return m_writer.finalise();
}

void QtAudioRecorder::onReadyRead()
{
    if (!m_device)
        return;
    const QByteArray chunk = m_device->readAll();
    if (chunk.isEmpty())
        return;
    if (!m_writer.append(chunk))
        Q_EMIT failed(QStringLiteral("recording could not be written"));
    pushLevels(chunk);
}

void QtAudioRecorder::pushLevels(const QByteArray& chunk)
{
    const int frameBytes = m_format.bytesPerFrame();
    if (frameBytes <= 0)
        return;
    const qsizetype frames = chunk.size() / frameBytes;
    if (frames == 0)
        return;
    // One level per chunk: its peak of the first channel.
    qreal peak = 0;
    for (qsizetype i = 0; i < frames; ++i)
        peak = std::max<qreal>(peak, std::abs(m_format.normalizedSampleValue(chunk.constData() + i * frameBytes)));
    m_levels.removeFirst();
    m_levels.append(std::min<qreal>(peak, 1.0));
    Q_EMIT waveform(m_levels);
}

} // namespace halix
