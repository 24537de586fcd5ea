#include "terminal/terminal_charset.h"

#include <dirent.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "console/cp866.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool CountsAsUtf8(std::string_view charset) {
    for (const std::string_view name : {"UTF-8", "UTF8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"}) {
        if (SameName(charset, name)) {
            return true;
        }
    }
    return charset.empty();
}

bool HoldsControl(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Works()) {
            iconv_close(handle_);
        }
    }

    // iconv_open marks a failure with (iconv_t)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    bool Works() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole text converted, or nothing when any part of it fails;
    // `incomplete` then tells whether the text only ended too soon.
    std::optional<std::string> Convert(std::string_view text, bool* incomplete = nullptr) {
        std::string in(text);
        char buffer[16];
        char* in_pos = in.data();
        std::size_t in_left = in.size();
        char* out_pos = buffer;
        std::size_t out_left = sizeof buffer;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_, &in_pos, &in_left, &out_pos, &out_left) ==
                static_cast<std::size_t>(-1) ||
            iconv(handle_, nullptr, nullptr, &out_pos, &out_left) == static_cast<std::size_t>(-1)) {
            if (incomplete != nullptr) {
                *incomplete = errno == EINVAL;
            }
            return std::nullopt;
        }
        return std::string(buffer, static_cast<std::size_t>(out_pos - buffer));
    }

private:
    iconv_t handle_;
};

// The CP866 byte of one character in UTF-8, or -1.
int Cp866Of(const std::string& utf8) {
    if (utf8.empty()) {
        return -1;
    }
    std::size_t pos = 0;
    const char32_t cp = cp866::DecodeUtf8(utf8, pos);
    return pos == utf8.size() ? cp866::FromCodePoint(cp) : -1;
}

int TypedByte(Converter& to_utf8, unsigned char byte) {
    const auto utf8 = to_utf8.Convert(std::string(1, static_cast<char>(byte)));
    return utf8 ? Cp866Of(*utf8) : -1;
}

// A charset in which some byte from 0x80 up only begins a character.
bool IsMultibyte(Converter& to_utf8) {
    for (int byte = 0x80; byte < 0x100; ++byte) {
        bool incomplete = false;
        if (!to_utf8.Convert(std::string(1, static_cast<char>(byte)), &incomplete) && incomplete) {
            return true;
        }
    }
    return false;
}

// Bytes gathered until iconv makes a character of them.
class IconvCharacters final : public TypedCharacters {
public:
    explicit IconvCharacters(const std::string& charset) : to_utf8_("UTF-8", charset) {}

    int Take(std::uint8_t byte, bool& again) override {
        // No charset iconv knows takes more bytes for one character.
        constexpr std::size_t kLongest = 4;
        pending_ += static_cast<char>(byte);
        bool incomplete = false;
        const auto utf8 = to_utf8_.Convert(pending_, &incomplete);
        if (!utf8 && incomplete && pending_.size() < kLongest) {
            return kMore;
        }
        again = !utf8 && pending_.size() > 1;
        pending_.clear();
        const int character = utf8 ? Cp866Of(*utf8) : -1;
        return character >= 0 ? character : '?';
    }

    void Drop() override { pending_.clear(); }

private:
    Converter to_utf8_;
    std::string pending_;
};

// The locale the environment names for the character type, as setlocale
// reads it: the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

// Whether a locale's character type file that the C library may open
// there is no regular file: its open would wait on a FIFO for ever, or hold
// a device. `locale` is a locale's own folder; its LC_CTYPE may be a folder
// holding SYS_LC_CTYPE. (POSIX calls, not std::filesystem, whose code
// would triple the program's size.)
bool HoldsIrregularCharacterType(const std::string& locale) {
    for (const char* file : {"/LC_CTYPE", "/LC_CTYPE/SYS_LC_CTYPE"}) {
        struct stat info {};
        if (::stat((locale + file).c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
            !S_ISDIR(info.st_mode)) {
            return true;
        }
    }
    return false;
}

bool AnyLocaleIrregular(const std::string& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) {
        return false;
    }
    bool irregular = false;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." &&
            HoldsIrregularCharacterType(folder + "/" + std::string(name))) {
            irregular = true;
            break;
        }
    }
    ::closedir(entries);
    return irregular;
}

// Whether setlocale could be led to such a file: any locale folder of the
// LOCPATH folders, as the C library tries several spellings of the name.
bool MayBlockLoading() {
    const char* list = std::getenv("LOCPATH");
    const std::string_view folders = list != nullptr ? list : "";
    for (std::size_t start = 0; start < folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (AnyLocaleIrregular(std::string(folders.substr(start, end - start)))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

TerminalCharset TerminalCharset::Utf8() {
    return TerminalCharset{Utf8Glyphs(), std::nullopt, nullptr};
}

TerminalCharset TerminalCharset::Named(std::string_view name) {
    if (CountsAsUtf8(name)) {
        return Utf8();
    }
    Converter from_utf8{std::string(name), "UTF-8"};
    Converter to_utf8{"UTF-8", std::string(name)};
    if (!from_utf8.Works() || !to_utf8.Works()) {
        return Utf8();
    }
    TerminalCharset charset;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        std::string utf8;
        cp866::AppendUtf8(utf8, cp866::kGlyphs[byte]);
        const auto converted = from_utf8.Convert(utf8);
        charset.glyphs[byte] = converted && !HoldsControl(*converted) ? *converted : "?";
    }
    if (IsMultibyte(to_utf8)) {
        charset.multibyte = std::make_unique<IconvCharacters>(std::string(name));
        return charset;
    }
    HighByteTable typed{};
    for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
        typed[byte - 0x80] =
            static_cast<std::int16_t>(TypedByte(to_utf8, static_cast<unsigned char>(byte)));
    }
    charset.typed = typed;
    return charset;
}

bool TerminalCharset::NameSaysUtf8(std::string_view locale) {
    if (locale.find('/') != std::string_view::npos) {
        return false;  // a locale of its own, read from that path
    }
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return true;
    }
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return false;  // the charset is the locale's own: only its data says
    }
    const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    return SameName(codeset, "UTF-8") || SameName(codeset, "UTF8");
}

// A locale whose name says UTF-8 gives UTF-8 whether or not the system has
// it, so its data is not loaded for the answer. Locales from a LOCPATH of
// one's own may be named anyhow: those are always asked, unless asking
// could block, when the locale counts as one the system lacks.
TerminalCharset TerminalCharset::FromLocale() {
    if ((std::getenv("LOCPATH") == nullptr && NameSaysUtf8(EnvironmentLocale())) ||
        MayBlockLoading()) {
        return Utf8();
    }
    // Only the query needs the environment's locale; the program's own
    // stays as it was.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        return Utf8();
    }
    const std::string name = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return Named(name);
}

std::string TerminalCharset::PlainText(std::string_view cp866_text) const {
    std::string text;
    for (const char c : cp866_text) {
        text += c == '\n' ? std::string_view("\n") : glyphs[static_cast<unsigned char>(c)];
    }
    return text;
}
