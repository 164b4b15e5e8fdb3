#pragma once

#include "utils/audio/WavFileWriter.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace halix {

// One recording between the audio source and its WAV file. The source hands chunks of any
// length, early or late; the file takes them only as far as the time held so far, so a source
// that delivers ahead waits for the clock and the file ends at the stop. Every 20 ms of audio
// written adds one level to the wave, the peak of its first channel, however the chunks cut it.
class AudioTake
{
public:
    static constexpr int kWaveLevels = 256;
    static constexpr int kSliceMs = 20;

    AudioTake();

    // Truncates that file and starts writing into it; the format is integer PCM. False when
    // the file cannot be opened.
    bool open(const QString& path, const QAudioFormat& format);
    // Audio as the source delivered it; a part of a frame waits for the rest.
    void capture(QByteArrayView chunk);
    // Writes what was captured, up to `heldUs` microseconds from the start. False only when
    // this call found the file unwritable.
    bool advance(qint64 heldUs);
    // Writes what was captured up to `heldUs`, drops the rest and completes the file; true when
    // it is well formed.
    bool finish(qint64 heldUs);

    // The latest kWaveLevels levels (0 to 1), oldest first; zeros before the first level.
    const QList<qreal>& levels() const { return m_levels; }
    // Levels added since open.
    qint64 slices() const { return m_slices; }

private:
    void measure(const char* frames, qint64 count);

    WavFileWriter m_writer;
    QAudioFormat m_format;
    QByteArray m_captured;
    qsizetype m_readAt = 0; // first byte of m_captured not yet written
    qint64 m_framesWritten = 0;
    bool m_failed = false;
    qint64 m_sliceFrames = 1;
    qint64 m_sliceFill = 0;
    qreal m_slicePeak = 0;
    qint64 m_slices = 0;
    QList<qreal> m_levels;
};

} // namespace halix
