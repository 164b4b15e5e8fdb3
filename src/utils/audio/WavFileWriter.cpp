/*
 * Builds a WAV file whose length is known only once recording ends. open writes a 44-byte header
 * with provisional sizes, append adds sample bytes and counts them, and finalise goes back to
 * offsets 4 and 40 to store the real lengths. A failed append is remembered until the next open,
 * and finalise then returns false.
 */
#include "utils/audio/WavFileWriter.h"

#include <QtEndian>

namespace halix {

namespace {

void putU32(char* at, quint32 value)
{
    qToLittleEndian<quint32>(value, at);
}
void putU16(char* at, quint16 value)
{
    qToLittleEndian<quint16>(value, at);
}

} // namespace

WavFileWriter::~WavFileWriter()
{
    if (m_file.isOpen())
        finalise();
}

bool WavFileWriter::open(const QString& path, int sampleRate, int channels, int bitsPerSample)
{
    // The earlier file is completed before the fields are reset, because finalise needs its byte
    // count and failure flag.
    if (m_file.isOpen())
        finalise();
    m_dataSize = 0;
    m_failed = false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char header[kHeaderSize] = {};
    // Bytes per frame: 16-bit mono gives 1 * 16 / 8 = 2, so at 16000 Hz the byte rate below is
    // 32000.
    const int blockAlign = channels * bitsPerSample / 8;
    memcpy(header, "RIFF", 4);
    putU32(header + 4, 36);
    memcpy(header + 8, "WAVEfmt ", 8);
    putU32(header + 16, 16);
    putU16(header + 20, 1); // PCM
    putU16(header + 22, static_cast<quint16>(channels));
    putU32(header + 24, static_cast<quint32>(sampleRate));
    putU32(header + 28, static_cast<quint32>(sampleRate * blockAlign));
    putU16(header + 32, static_cast<quint16>(blockAlign));
    putU16(header + 34, static_cast<quint16>(bitsPerSample));
    memcpy(header + 36, "data", 4);
    putU32(header + 40, 0);
    if (m_file.write(header, kHeaderSize) != kHeaderSize) {
        m_file.close();
        return false;
    }
    return true;
}

bool WavFileWriter::append(const char* data, qint64 size)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    if (size <= 0)
        return true;
    // The RIFF size field holds at most 4 GiB.
    if (m_dataSize + size > 0xFFFFFFFFLL - 36) {
        m_failed = true;
        return false;
    }
    const qint64 written = m_file.write(data, size);
    // After a short write the count no longer matches the file, so later appends are refused too.
    if (written != size) {
        m_failed = true;
        return false;
    }
    m_dataSize += size;
    return true;
}

bool WavFileWriter::finalise()
{
    if (!m_file.isOpen())
        return false;
    bool ok = !m_failed;
    // An odd data size is followed by one pad byte, not counted in the data size.
    if (ok && (m_dataSize % 2) == 1)
        ok = m_file.write("\0", 1) == 1;
    // With 5 data bytes, a pad byte follows and the RIFF size is 36 + 5 + 1 = 42, while the data
    // size stays 5. After a failure the short-circuits skip these patches, yet the file is still
    // closed.
    char size[4];
    putU32(size, static_cast<quint32>(36 + m_dataSize + (m_dataSize % 2)));
    ok = ok && m_file.seek(4) && m_file.write(size, 4) == 4;
    putU32(size, static_cast<quint32>(m_dataSize));
    ok = ok && m_file.seek(40) && m_file.write(size, 4) == 4;
    ok = ok && m_file.flush();
    m_file.close();
    return ok;
}

} // namespace halix
