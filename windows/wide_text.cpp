/*
 * Converts text one character at a time between CP866 or UTF-8 and UTF-16, going through whole
 * code points wherever surrogate pairs can occur. Values that have no valid encoding become U+FFFD
 * instead of stopping the conversion.
 */
#include "windows/wide_text.h"

#include "console/cp866.h"

namespace {

void AppendWide(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

}  // namespace

std::u16string WideFromCp866(std::string_view cp866_text, bool keep_line_ends) {
    std::u16string out;
    out.reserve(cp866_text.size());
    for (const char c : cp866_text) {
        if (keep_line_ends && c == '\n') {
            out += u"\r\n";
        } else {
            // Where char is signed, bytes from 0x80 up would index negatively without the cast.
            out += static_cast<char16_t>(cp866::kGlyphs[static_cast<unsigned char>(c)]);
        }
    }
    return out;
}

std::u16string WideFromUtf8(std::string_view utf8_text) {
    std::u16string out;
    out.reserve(utf8_text.size());
    // The loop has no step of its own and relies on DecodeUtf8 to advance pos.
    for (std::size_t pos = 0; pos < utf8_text.size();) {
        const char32_t cp = cp866::DecodeUtf8(utf8_text, pos);
        AppendWide(out, cp > 0x10FFFF ? U'\uFFFD' : cp);
    }
    return out;
}

std::string Utf8FromWide(std::u16string_view wide_text) {
    std::string out;
    for (std::size_t i = 0; i < wide_text.size(); ++i) {
        char32_t cp = wide_text[i];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        if (high && i + 1 < wide_text.size() && wide_text[i + 1] >= 0xDC00 &&
            wide_text[i + 1] <= 0xDFFF) {
            // The increment consumes the low half too: 0xD83D, 0xDE00 become one U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide_text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = U'\uFFFD';
        }
        cp866::AppendUtf8(out, cp);
    }
    return out;
}
