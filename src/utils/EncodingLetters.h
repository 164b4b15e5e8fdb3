#pragma once

// What the secret mask and the forms it looks for share: the letters of the base encodings and the
// reading of one UTF-8 sequence.
#include <QtGlobal>

#include <optional>
#include <utility>

namespace halix::encoding {

inline constexpr char kBase64Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr char kBase64UrlLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
inline constexpr char kBase32Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The length of the UTF-8 sequence at `at` of `bytes` (`n` of them) and its code point; one byte
// and no code point for a byte that starts none.
inline std::pair<qsizetype, std::optional<char32_t>> codePointAt(const uchar* bytes, qsizetype at, qsizetype n)
{
    const uchar lead = bytes[at];
    if (lead < 0x80)
        return {1, lead};
    const qsizetype length = lead >= 0xc2 && lead < 0xe0   ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
    if (length == 0 || at + length > n)
        return {1, std::nullopt};
    char32_t code = lead & (0x7f >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xc0) != 0x80)
            return {1, std::nullopt};
        code = (code << 6) | (bytes[at + i] & 0x3f);
    }
    return {length, code};
}

} // namespace halix::encoding
