#include "utils/audio/QtAudioRecorder.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace halix {

std::unique_ptr<AudioRecorder> AudioRecorder::create(QObject* parent)
{
    return std::make_unique<QtAudioRecorder>(parent);
}

QtAudioRecorder::QtAudioRecorder(QObject* parent) : AudioRecorder(parent)
{
    // Audio delivered ahead of the clock reaches the wave as its time comes, not at once.
    m_pump.setInterval(AudioTake::kSliceMs);
    connect(&m_pump, &QTimer::timeout, this, &QtAudioRecorder::pump);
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
    if (!m_take.open(path, format))
        return false;
    m_source = std::make_unique<QAudioSource>(device, format);
    // Left to itself a backend may deliver seconds at once.
    m_source->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_take.finish(0);
        return false;
    }
    m_held.start();
    connect(m_device, &QIODevice::readyRead, this, &QtAudioRecorder::pump);
    m_pump.start();
    return true;
}

bool QtAudioRecorder::stop()
{
    if (!m_source)
        return false;
    // The time held ends here; what the source still holds of it is read before it stops.
    const qint64 held = heldUs();
    m_pump.stop();
    read();
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    m_source->stop();
    m_source.reset();
    m_device = nullptr;
    return m_take.finish(held);
}

void QtAudioRecorder::read()
{
    if (m_device)
        m_take.capture(m_device->readAll());
}

void QtAudioRecorder::pump()
{
    read();
    const qint64 slices = m_take.slices();
    if (!m_take.advance(heldUs()))
        Q_EMIT failed(QStringLiteral("recording could not be written"));
    if (m_take.slices() != slices)
        Q_EMIT waveform(m_take.levels());
}

} // namespace halix
