/*
 * Reads a WAV file held in memory back into header fields and samples. The result of readHeader is
 * handed to firstChannel, which takes the frame size, bit depth and data length from it and
 * expects the samples to start at byte 44.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <vector>

namespace halix::test {

// The fields of a 44-byte PCM WAV header.
struct WavInfo
{
    quint32 riffSize = 0, dataSize = 0, rate = 0, byteRate = 0;
    quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;

    // A zero blockAlign gives 0 frames instead of a division by zero; 400 data bytes at 2 per
    // frame give 200.
    qint64 frames() const { return blockAlign ? dataSize / blockAlign : 0; }
};

inline WavInfo readHeader(const QByteArray& wav)
{
    // Too short for a header: the fields stay zero.
    if (wav.size() < 44)
        return {};
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    // The values follow the order in which WavInfo declares its members, not their offsets in the
    // file; reordering the members would mix them up.
    return {u32(4), u32(40), u32(24), u32(28), u16(20), u16(22), u16(32), u16(34)};
}

// The first channel of each frame, from -1 to 1.
inline std::vector<double> firstChannel(const QByteArray& wav, const WavInfo& info)
{
    std::vector<double> samples;
    const char* data = wav.constData() + 44;
    for (qsizetype at = 0; at + info.blockAlign <= qsizetype(info.dataSize); at += info.blockAlign) {
        // The lowest sample maps to exactly -1 and the highest stays just under 1, as 32767 /
        // 32768. A depth other than 16 or 32 is read as unsigned bytes centred on 128, so 0 gives
        // -1 and 255 gives 127 / 128.
        if (info.bits == 16)
            samples.push_back(qFromLittleEndian<qint16>(data + at) / 32768.0);
        else if (info.bits == 32)
            samples.push_back(qFromLittleEndian<qint32>(data + at) / 2147483648.0);
        else
            samples.push_back((quint8(data[at]) - 128) / 128.0);
    }
    return samples;
}

} // namespace halix::test
