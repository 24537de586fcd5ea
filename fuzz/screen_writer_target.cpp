#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"
#include "fuzz/vt_model.h"
#include "terminal/terminal_charset.h"
#include "vt/screen_writer.h"

namespace {

const GlyphBytes& Glyphs(int choice) {
    static const GlyphBytes utf8 = TerminalCharset::Utf8().glyphs;
    static const GlyphBytes koi8r = TerminalCharset::Named("KOI8-R").glyphs;
    static const GlyphBytes cp866 = TerminalCharset::Named("CP866").glyphs;
    return choice == 1 ? koi8r : choice == 2 ? cp866 : utf8;
}

// The next input byte, 0 once the input is used up.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool Left() const { return at < size; }
    std::uint8_t Next() { return at < size ? data[at++] : 0; }
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// One change of the screen, as the program's layers make them.
void Change(TextScreen& screen, Bytes& in) {
    const std::uint8_t op = in.Next();
    switch (op % 7) {
        case 0:
            screen.MoveCursor(in.Next() % 82, in.Next() % 27);
            break;
        case 1:
            screen.SetForeground(in.Next());
            break;
        case 2:
            screen.SetBackground(in.Next());
            break;
        case 3: {
            std::string text;
            for (int count = in.Next() % 24 + 1; count > 0 && in.Left(); --count) {
                text += static_cast<char>(in.Next());
            }
            screen.Write(text);
            break;
        }
        case 4: {
            const int x1 = in.Next() % 80 + 1;
            const int y1 = in.Next() % 25 + 1;
            screen.SetWindow(x1, y1, x1 + in.Next() % (81 - x1), y1 + in.Next() % (26 - y1));
            break;
        }
        case 5:
            screen.ClearWindow();
            break;
        default: {
            const std::uint8_t shape = in.Next();
            // The BIOS's underline, or the block RestoreCursor's lines make.
            screen.SetCursorShape((shape & 2) != 0 ? CursorShape{16, 14, (shape & 1) != 0}
                                                   : CursorShape{6, 7, (shape & 1) != 0});
        }
    }
}

}  // namespace

int FuzzScreenWriter(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t options = data[0];
    const int charset = (options & 3) % 3;
    TerminalCapabilities capabilities;
    // The fourth choice of charset is UTF-8 again, there with cursor styles
    // and, unless eight colours are chosen, direct colour.
    capabilities.cursor_styles = (options & 3) == 3;
    capabilities.colours = (options & 4) != 0           ? 8
                           : capabilities.cursor_styles ? kDirectColours
                                                        : 16;
    capabilities.erases_in_background = (options & 8) == 0;
    capabilities.erase_line = (options & 16) == 0;
    capabilities.erase_characters = (options & 32) == 0;
    capabilities.cursor_forward = (options & 64) == 0;
    capabilities.insert_delete_lines = (options & 128) == 0;
    const GlyphBytes& glyphs = Glyphs(charset);
    ScreenWriter writer(glyphs, capabilities);
    VtModel terminal(charset == 0, capabilities.erases_in_background, capabilities.colours,
                     capabilities.cursor_styles);
    TextScreen screen;
    Bytes in{data + 1, size - 1};
    // Screens follow each other, each rendered against the one before; a
    // byte 0xFF shows the screen so far (after a resize, when the next byte
    // is odd), and the input's end shows the last. A few shows an input
    // are enough, and keep the target fast.
    constexpr int kShows = 8;
    int shows = 0;
    for (bool last = false; !last;) {
        last = !in.Left();
        if (!last && (in.data[in.at] != 0xFF || shows == kShows - 1)) {
            Change(screen, in);
            continue;
        }
        if (!last) {
            in.Next();
            if ((in.Next() & 1) != 0) {
                writer.Invalidate();
            }
        }
        ++shows;
        if (!terminal.Feed(writer.Render(screen))) {
            Fail("the terminal refuses: " + terminal.Refusal());
        }
        if (const std::string differences = terminal.Differences(screen, glyphs);
            !differences.empty()) {
            Fail("the terminal shows another screen: " + differences);
        }
    }
    return 0;
}
