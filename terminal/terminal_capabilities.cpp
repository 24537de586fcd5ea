#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The VGA's light grey (colour 7) in X11's notation, which every terminal
// that takes OSC 12 reads.
constexpr std::string_view kCursorColour = "\x1b]12;rgb:aa/aa/aa\a";
constexpr std::string_view kColourReset = "\x1b]112\a";
constexpr std::string_view kStyleReset = "\x1b[0 q";
// st (0.9) leaves OSC 112 aside, but puts a colour of its table back with
// OSC 104, and its cursor's colour is the table's 256th in its shipped
// configuration.
constexpr std::string_view kStColourReset = "\x1b]104;256\a";

bool IsSt(std::string_view term) {
    return term == "st" || term.starts_with("st-");
}

// mlterm takes DECSCUSR but leaves OSC 12 aside and draws an underline in
// its own foreground, black on the program's black by default; its own
// block, drawn over the cell in the cell's colours, shows. It names itself
// in MLTERM also where it is told to call itself xterm.
bool IsMlterm(std::string_view term) {
    return term.starts_with("mlterm") || std::getenv("MLTERM") != nullptr;
}

// Terminals that take DECSCUSR and OSC 12 and 112 although their terminfo
// entries, or a missing one, do not say so: xterm and the emulators that
// name themselves after it (VTE's, kitty, Konsole), rxvt-unicode, st,
// alacritty, foot and tmux. Plain rxvt, screen and the consoles of the
// systems would show the bytes or worse. rxvt-unicode has no way back
// to its own cursor colour (no OSC 112, a reset keeps it, and it answers no
// question for it): its shell keeps the light grey, which shows on its
// default white as on a dark background.
bool TakesCursorLook(std::string_view term) {
    const auto starts = [term](std::string_view prefix) { return term.starts_with(prefix); };
    return !IsMlterm(term) && (starts("xterm") || starts("rxvt-unicode") || IsSt(term) ||
                               starts("alacritty") || starts("foot") || starts("tmux"));
}

// 24-bit colour where the terminal says it takes it: COLORTERM, which the
// terminals of direct colour set for their programs, or the entry's RGB
// (ncurses) or Tc (tmux) flag. GNU screen passes on the COLORTERM of the
// terminal around it but not its colours: there only the entry counts.
bool SaysDirectColour(std::string_view term) {
    const char* colour_term = std::getenv("COLORTERM");
    if (colour_term == nullptr || term.starts_with("screen")) {
        return false;
    }
    const std::string_view says(colour_term);
    return says == "truecolor" || says == "24bit";
}

CursorLook LookFor(std::string_view term, bool styles, std::string_view style_reset, bool colour) {
    CursorLook look;
    if (styles) {
        look.reset += style_reset;
    }
    if (colour) {
        look.colour = kCursorColour;
        look.reset += kColourReset;
        if (IsSt(term)) {
            look.reset += kStColourReset;
        }
    }
    return look;
}

// The folders libtinfo looks in for an entry, in its order: TERMINFO,
// ~/.terminfo, TERMINFO_DIRS (an empty part is the system's folder) and
// the folders it was built with.
std::vector<std::string> TerminfoFolders() {
    constexpr const char* kSystemFolder = "/usr/share/terminfo";
    std::vector<std::string> folders;
    if (const char* folder = std::getenv("TERMINFO")) {
        folders.emplace_back(folder);
    }
    if (const char* home = std::getenv("HOME")) {
        folders.push_back(std::string(home) + "/.terminfo");
    }
    if (const char* list = std::getenv("TERMINFO_DIRS")) {
        const std::string_view parts(list);
        for (std::size_t start = 0; start <= parts.size();) {
            const std::size_t end = std::min(parts.find(':', start), parts.size());
            const std::string_view part = parts.substr(start, end - start);
            folders.emplace_back(part.empty() ? std::string_view(kSystemFolder) : part);
            start = end + 1;
        }
    }
    for (const char* folder : {"/etc/terminfo", "/lib/terminfo", kSystemFolder}) {
        folders.emplace_back(folder);
    }
    return folders;
}

// Whether some file libtinfo could open for `term` is not a regular file: a
// FIFO would block its open, a device could hold it reading. Such an entry
// counts as none.
bool HasIrregularEntry(std::string_view term) {
    if (term.empty()) {
        return false;
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term.front()));
    for (const std::string& folder : TerminfoFolders()) {
        for (const std::string& initial : {std::string(1, term.front()), std::string(hex)}) {
            const std::string path = folder + "/" + initial + "/" + std::string(term);
            struct stat info {};
            if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
                return true;
            }
        }
    }
    return false;
}

// Whether terminfo gives the capability exactly as the writer sends it: an
// entry may name another form, which the writer does not speak.
bool HasString(const char* name, std::string_view ansi) {
    const char* value = tigetstr(const_cast<char*>(name));
    // terminfo marks a name that is no string capability with (char*)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && value == ansi;
}

// The entry's own reset of the cursor's style (xterm's is its steady block),
// where it is one plain sequence; else the reset to the terminal's default.
std::string_view StyleReset() {
    const char* value = tigetstr(const_cast<char*>("Se"));
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return kStyleReset;
    }
    const std::string_view reset(value);
    const bool plain = reset.size() <= 8 && reset.starts_with("\x1b[") &&
                       reset.find_first_of("%$") == std::string_view::npos;
    return plain ? reset : kStyleReset;
}

}  // namespace

TerminalTraits TraitsFromTerminfo(int fd) {
    const char* term = std::getenv("TERM");
    int error = 0;
    if (term == nullptr || HasIrregularEntry(term) || setupterm(term, fd, &error) != OK) {
        return GuessTraits(term == nullptr ? "" : term);
    }
    TerminalTraits traits;
    TerminalCapabilities& capabilities = traits.writer;
    // An entry without colours (-1) still gets the eight that every
    // terminal of today shows.
    capabilities.colours = std::max(tigetnum(const_cast<char*>("colors")), 8);
    capabilities.erases_in_background = tigetflag(const_cast<char*>("bce")) > 0;
    capabilities.erase_line = HasString("el", "\x1b[K");
    capabilities.erase_characters = HasString("ech", "\x1b[%p1%dX");
    capabilities.cursor_forward = HasString("cuf", "\x1b[%p1%dC");
    capabilities.insert_delete_lines =
        HasString("il", "\x1b[%p1%dL") && HasString("dl", "\x1b[%p1%dM");
    if (SaysDirectColour(term) || tigetflag(const_cast<char*>("RGB")) > 0 ||
        tigetflag(const_cast<char*>("Tc")) > 0) {
        capabilities.colours = std::max(capabilities.colours, kDirectColours);
    }
    const bool known_look = TakesCursorLook(term);
    const bool mlterm = IsMlterm(term);
    capabilities.cursor_styles = !mlterm && (known_look || HasString("Ss", "\x1b[%p1%d q"));
    const bool colour =
        !mlterm &&
        (known_look || (HasString("Cs", "\x1b]12;%p1%s\a") && HasString("Cr", kColourReset)));
    // The reset is read before the entry goes: the string is the entry's.
    traits.cursor = LookFor(term, capabilities.cursor_styles, StyleReset(), colour);
    del_curterm(cur_term);
    return traits;
}

// Terminals that descend from the VT100 without xterm's additions have
// eight colours; everything xterm-like today has sixteen at least, and the
// terminals named here erase in the current background and have the
// erase and line sequences. Every terminal of the VT100's line moves the cursor forward.
TerminalTraits GuessTraits(std::string_view term) {
    const auto starts = [term](std::string_view prefix) { return term.starts_with(prefix); };
    TerminalTraits traits;
    TerminalCapabilities& capabilities = traits.writer;
    const bool plain = term.empty() || starts("dumb") || starts("vt") || starts("ansi") ||
                       starts("linux") || starts("cons");
    capabilities.colours = SaysDirectColour(term) ? kDirectColours : plain ? 8 : 16;
    const bool modern = starts("xterm") || starts("linux") || starts("rxvt");
    capabilities.erases_in_background = modern;
    capabilities.erase_line = modern;
    capabilities.erase_characters = modern;
    capabilities.insert_delete_lines = modern;
    capabilities.cursor_forward = !term.empty() && !starts("dumb");
    capabilities.cursor_styles = TakesCursorLook(term);
    traits.cursor =
        LookFor(term, capabilities.cursor_styles, kStyleReset, capabilities.cursor_styles);
    return traits;
}
