#pragma once

#include <QFile>
#include <QString>

namespace halix {

// Writes one PCM WAV file: open truncates it and writes a header with zero sizes, append
// adds PCM bytes, finalise patches the RIFF and data sizes and closes it.
class WavFileWriter
{
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // False when the file cannot be opened for writing.
    bool open(const QString& path, int sampleRate, int channels, int bitsPerSample);
    bool append(const char* data, qint64 size);
    bool append(const QByteArray& bytes) { return append(bytes.constData(), bytes.size()); }
    // Writes the final sizes and closes; true when the file is complete.
    bool finalise();

    bool isOpen() const { return m_file.isOpen(); }
    qint64 dataSize() const { return m_dataSize; }

    static constexpr qint64 kHeaderSize = 44;

private:
    QFile m_file;
    qint64 m_dataSize = 0;
    bool m_failed = false;
};

} // namespace halix
