/*
 * Buffers captured sound and passes it on to a WAV writer only as far as the time held allows,
 * measuring peak levels on the way. open resets all state, capture appends bytes, advance writes
 * and measures the frames due, and finish does a last advance before finalising.
 */
#include "utils/audio/AudioTake.h"

#include <algorithm>
#include <cmath>

namespace halix {

AudioTake::AudioTake()
{
    m_levels.fill(0.0, kWaveLevels);
}

bool AudioTake::open(const QString& path, const QAudioFormat& format)
{
    m_format = format;
    m_captured.clear();
    m_readAt = 0;
    m_framesWritten = 0;
    m_failed = false;
    // At least one frame, so that a very low or zero sample rate still gives a valid slice.
    m_sliceFrames = std::max(1, format.sampleRate() * kSliceMs / 1000);
    m_sliceFill = 0;
    m_slicePeak = 0;
    m_slices = 0;
    m_levels.fill(0.0, kWaveLevels);
    return format.bytesPerFrame() > 0 &&
           m_writer.open(path, format.sampleRate(), format.channelCount(), format.bytesPerSample() * 8);
}

void AudioTake::capture(QByteArrayView chunk)
{
    m_captured.append(chunk);
}

bool AudioTake::advance(qint64 heldUs)
{
    const int frameBytes = m_format.bytesPerFrame();
    if (frameBytes <= 0 || !m_writer.isOpen())
        return true;
    // `heldUs` is the total since the start, not a step: at 48000 Hz, 500000 µs make 24000 frames,
    // and with 9600 written 14400 are due, or fewer if fewer whole frames are buffered.
    const qint64 heldFrames = heldUs * m_format.sampleRate() / 1'000'000;
    const qint64 frames = std::min(heldFrames - m_framesWritten, (m_captured.size() - m_readAt) / frameBytes);
    if (frames <= 0)
        return true;
    const char* data = m_captured.constData() + m_readAt;
    bool ok = true;
    // After a failed write nothing more is appended, but frames are still measured and consumed,
    // so false is returned just once per take.
    if (!m_failed && !m_writer.append(data, frames * frameBytes)) {
        m_failed = true;
        ok = false;
    }
    measure(data, frames);
    m_framesWritten += frames;
    m_readAt += frames * frameBytes;
    // Drops the written bytes once they are half the buffer or more: moving the rest then costs
    // no more than what was written.
    if (m_readAt * 2 >= m_captured.size()) {
        m_captured.remove(0, m_readAt);
        m_readAt = 0;
    }
    return ok;
}

bool AudioTake::finish(qint64 heldUs)
{
    advance(heldUs);
    m_captured.clear();
    m_readAt = 0;
    return m_writer.finalise();
}

void AudioTake::measure(const char* frames, qint64 count)
{
    const int frameBytes = m_format.bytesPerFrame();
    for (qint64 i = 0; i < count; ++i) {
        // Reads the first sample of each frame, so the level follows the first channel.
        const qreal value = std::abs(m_format.normalizedSampleValue(frames + i * frameBytes));
        m_slicePeak = std::max(m_slicePeak, value);
        if (++m_sliceFill < m_sliceFrames)
            continue;
        m_levels.removeFirst();
        m_levels.append(std::min<qreal>(m_slicePeak, 1.0));
        ++m_slices;
        m_sliceFill = 0;
        m_slicePeak = 0;
    }
}

} // namespace halix
