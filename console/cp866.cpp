/*
 * Converts text between CP866 bytes and UTF-8 one character at a time: outward through kGlyphs and
 * AppendUtf8, inward through DecodeUtf8 and FromCodePoint. The two ways are not full inverses.
 * Byte 0x01 goes out as U+263A, which FromUtf8 drops, because its table search covers only
 * 0x80-0xFF.
 */
#include "console/cp866.h"

namespace cp866 {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::string_view cp866_text) {
    std::string out;
    out.reserve(cp866_text.size() * 2);
    for (const char c : cp866_text) {
        // Where char is signed, a byte from 0x80 up would be a negative index without this cast.
        AppendUtf8(out, kGlyphs[static_cast<unsigned char>(c)]);
    }
    return out;
}

std::string FromUtf8(std::string_view utf8_text, bool* lost) {
    std::string out;
    bool dropped = false;
    std::size_t pos = 0;
    while (pos < utf8_text.size()) {
        const int byte = FromCodePoint(DecodeUtf8(utf8_text, pos));
        if (byte < 0) {
            dropped = true;
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (lost != nullptr) {
        *lost = dropped;
    }
    return out;
}

}  // namespace cp866
