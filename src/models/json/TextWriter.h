/*
 * Turns strings, integers, booleans and whole JSON values into text appended to the caller's
 * buffer. Nothing here clears that buffer or adds separators, so codecs and field tables can chain
 * calls to build one document and must place commas and colons themselves. Strings are escaped and
 * converted from UTF-16 to UTF-8 in a single pass.
 */
#pragma once

// Writes JSON text straight from values, without building a JSON tree first. The output is
// byte for byte what dump() gives for the same values: compact, UTF-8, only the characters
// JSON requires escaped.

#include "models/json/Json.h"

#include <QString>
#include <QStringView>

#include <charconv>
#include <string>

namespace halix::json::text {

inline void writeString(std::string& out, QStringView s)
{
    static const char* const kHex = "0123456789abcdef";
    out.push_back('"');
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
        } else if (c < 0x800) {
            // Two bytes: U+00E9 gives C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            // The second half is consumed here, after the check against end kept the peek inside
            // the string. D83D DE00 becomes U+1F600, written F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            out.push_back(static_cast<char>(0xF0 | (u >> 18)));
            out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (QChar::isSurrogate(c)) {
            out.push_back('?'); // an unpaired surrogate, as QString::toUtf8 writes it
        } else {
            // Three bytes for the rest of the basic plane: U+20AC gives E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    out.push_back('"');
}

inline void writeInteger(std::string& out, qint64 i)
{
    // The longest qint64 takes 20 characters, sign included, so to_chars cannot run out of room
    // and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
    out.append(buffer, result.ptr);
}

inline void writeBool(std::string& out, bool b)
{
    out += b ? "true" : "false";
}

// Any JSON value, through the tree writer.
inline void writeJson(std::string& out, const Json& value)
{
    // With the replace handler, invalid UTF-8 inside a string becomes U+FFFD instead of throwing
    // halfway through the output.
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                  Json::error_handler_t::replace);
    // No pretty printing and no ASCII-only escaping, which keeps this text consistent with what
    // writeString produces.
    serializer.dump(value, false, false, 0);
}

} // namespace halix::json::text
