#pragma once
// Characters as the catalogue tool names them in its messages, and the ones
// that letters and codes cannot hold: those two go into the code line, where
// readers split tokens at blanks and lines at CR and LF, and decode ASCII.

#include <optional>
#include <string>
#include <string_view>

namespace catalogue_characters {

// A character for a message: "—" (U+2014), the control byte CR (U+000D).
std::string NameCodePoint(char32_t code_point);

// CP866 text as UTF-8 with what would not show written as the source's
// escapes: \xHH for control bytes and the no-break space, \" and \\.
std::string Escaped(std::string_view cp866_text);
// Whether a CP866 byte shows as nothing or as a control's glyph.
bool IsInvisible(unsigned char byte);

// The first byte of CP866 letters or a code that breaks a token apart (a
// control byte or a blank), as a phrase: "the control byte CR (0x0D)",
// "a blank"; nothing when there is none.
std::optional<std::string> TokenBreaker(std::string_view cp866_text);

// The first character of CP866 letters or a code that is not ASCII, with
// the Latin letter it looks like when it is one of the Cyrillic look-alikes
// ("Р" for "P"); nothing when all are ASCII.
struct ForeignCharacter {
    char32_t code_point = 0;
    std::optional<char> latin;
};
std::optional<ForeignCharacter> FirstForeign(std::string_view cp866_text);

// The text with each Cyrillic look-alike replaced by the Latin letter it
// looks like: what an author who typed "РG" meant.
std::string AsMeant(std::string_view cp866_text);

}  // namespace catalogue_characters
