// A catalogue whose texts hold escape sequences and control bytes: the
// terminal shows them as DOS glyphs, exactly as the program's own screen
// has them, and no byte of them reaches the terminal as a control.

#include <gtest/gtest.h>

#include "cursor_look_bytes.h"
#include "driver/catalogue.h"
#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

using namespace std::string_literals;

CategoryRecord Hostile(std::string_view letters, std::string_view title) {
    CategoryRecord record;
    record.Abbrev.Assign(letters);
    record.Title.Assign(title);
    return record;
}

// Slot 1, the first category asked, and the first professions carry the
// bytes; every other slot up to the last profession is empty.
std::string HostileCatalogue() {
    CategoryRecord first = Hostile("\x1b[", "\x1b[2J\x1b]0;pwned\x07T\x1b[6n"s);
    const std::string codes[] = {"\x07"s, "\x00!"s, "\x1b]"s, ";"s};
    const std::string texts[] = {"\x1b[31mred\x1b[0m"s, "\x1bP+q\x1b\\"s, "a\x00z\x7f\x0e\x0f\x18"s,
                                 ""s};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        first.ValueCodes[i].Assign(codes[i]);
        first.ValueTexts[i].Assign(texts[i]);
    }
    std::string bytes = EncodeRecord(first);
    for (int slot = 2; slot <= 71; ++slot) {
        CategoryRecord record;
        if (slot == 50) {
            record = Hostile("\x07\x1b",
                             "\x1b]0;pwned\x07 \x1b[c \x9b"
                             "2J");
        } else if (slot == 51) {
            record =
                Hostile("\x1b", "\x01\x02\x03\x04\x05\x06\x0b\x0c\x10\x11\x12\x13\x14\x1a\x1c\x1f");
        }
        bytes += EncodeRecord(record);
    }
    return bytes;
}

// The first sequence that the program does not send of itself: every ESC
// begins a cursor move, an erase, a line insert or delete, a mode change or
// a rendition (or the reverse index ESC M); no other control byte appears than CR, LF and BS.
std::string ForeignControl(const std::string& output) {
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte == 0x1b) {
            if (i + 1 < output.size() && output[i + 1] == 'M') {
                ++i;
                continue;
            }
            std::size_t end = i + 2;
            while (end < output.size() &&
                   std::string_view("0123456789;?").find(output[end]) != std::string_view::npos) {
                ++end;
            }
            if (output.compare(i, 2, "\x1b[") != 0 || end >= output.size() ||
                std::string_view("mHABCDGJKLMXhl").find(output[end]) == std::string_view::npos) {
                return "at byte " + std::to_string(i) + ": " + output.substr(i + 1, 12);
            }
            i = end;
        } else if ((byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\b' && byte != 0x07) ||
                   byte == 0x7f) {
            return "byte " + std::to_string(byte) + " at " + std::to_string(i);
        }
    }
    return {};
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(HostileCatalogue, ShowsGlyphsAndSendsNoForeignSequence) {
    ASSERT_TRUE(TmuxInstalled());
    const std::string catalogue = HostileCatalogue();
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const ProgramInPane pane(dir, PaneOptions{.record_output = true});
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();

    const KeyScript to_professions = KeyScript().Enter(2);
    const KeyScript to_first_list = KeyScript(to_professions).Enter().Type("30").Enter();
    SendScript(session, to_professions);
    const TextScreen professions = RunOwn(catalogue, to_professions).screen;
    ASSERT_EQ(WaitForScreen(session, professions), "");
    // BEL is written as a tone, not a glyph: nothing stands where it was.
    EXPECT_EQ(ShownScreen::Of(session).RowUtf8(2), "> ←]0;pwned ←[c Ы2J (←)");
    EXPECT_EQ(ShownScreen::Of(session).RowUtf8(3), "  ☺☻♥♦♣♠♂♀►◄↕‼¶→∟▼ (←)");

    SendScript(session, to_first_list, to_professions.Keys().size());
    const OwnRun first_list = RunOwn(catalogue, to_first_list);
    ASSERT_GT(first_list.bells, 0) << "the texts shown so far hold BELs";
    ASSERT_EQ(WaitForScreen(session, first_list.screen), "");
    const ShownScreen shown = ShownScreen::Of(session);
    EXPECT_EQ(shown.RowUtf8(1), "←[2J←]0;pwnedT←[6n (←[)") << shown.Dump();
    EXPECT_EQ(shown.RowUtf8(2), "> ←[31mred←[0m ()") << shown.Dump();
    EXPECT_EQ(shown.RowUtf8(3), "  ←P+q←\\ ( !)") << shown.Dump();
    EXPECT_EQ(shown.RowUtf8(4), "  a z⌂♫☼↑ (←])") << shown.Dump();

    SendScript(session, KeyScript().Esc());
    ASSERT_EQ(pane.WaitForExit(), 0) << session.Capture();
    // The cursor's style and colour are the program's own sequences.
    const std::string output = WithoutCursorLook(pane.Output());
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(ForeignControl(output), "");
    EXPECT_EQ(Count(output, "\x1b]"), 0u);
    EXPECT_EQ(Count(output, "\x1b[2J"), 1u) << "the screen is cleared once, at the start";
    EXPECT_EQ(Count(output, "\x1b[6n"), 0u);
    EXPECT_EQ(Count(output, "\0"s), 0u);
    // A BEL written to the screen sounds (as on DOS): the only BELs are the
    // program's own tones.
    EXPECT_EQ(Count(output, "\x07"), static_cast<std::size_t>(first_list.bells));
}

}  // namespace
