/*
 * Checks the bytes a ScreenWriter sends to bring a terminal from one TextScreen to the next. A
 * Terminal pairs the writer with a VtModel that takes the same bytes, so a show is tested both for
 * its output and for leaving the model looking like the screen. Both carry their state along, so
 * what a show sends depends on the shows before it. The table tests go through ExpectDelta, which
 * draws a screen, changes it and compares the second show's bytes; the others call Show
 * themselves, and the last leaves random screens to the model's judgement.
 */
#include "vt/screen_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "console/cp866.h"
#include "fuzz/vt_model.h"
#include "support/screen_text.h"

namespace {

// A writer and the model of the terminal it writes to, which refuses every
// byte such a terminal would not take as the writer means it.
struct Terminal {
    // The model is told of background erase, colours and cursor styles, but not of EL, ECH, CUF,
    // IL or DL; whether the writer does without those shows in the expected bytes instead.
    explicit Terminal(TerminalCapabilities capabilities = {})
        : writer(glyphs, capabilities),
          model(true, capabilities.erases_in_background, capabilities.colours,
                capabilities.cursor_styles) {}

    // The model must get the writer's bytes in order and without gaps, so a Render called past
    // this method would set the two apart. The checks are EXPECTs: the bytes come back even after
    // a failure, and a long test has to look for one itself.
    std::string Show(const TextScreen& screen) {
        std::string bytes = writer.Render(screen);
        EXPECT_TRUE(model.Feed(bytes)) << model.Refusal();
        EXPECT_EQ(model.Differences(screen, glyphs), "") << ScreenDump(screen);
        return bytes;
    }

    // Declared before the writer because members are built in this order and the writer's
    // constructor is given the glyphs.
    GlyphBytes glyphs = Utf8Glyphs();
    ScreenWriter writer;
    VtModel model;
};

// What the writer sends for the second of two screens, and what it must.
// On a terminal that shows what `before` drew, the show after `change`
// sends `expected`, and a repeated show sends nothing.
void ExpectDelta(const char* name, const TerminalCapabilities& capabilities,
                 const std::function<void(TextScreen&)>& before,
                 const std::function<void(TextScreen&)>& change, const std::string& expected) {
    SCOPED_TRACE(name);
    TextScreen screen;
    before(screen);
    Terminal terminal(capabilities);
    terminal.Show(screen);
    // The same screen goes on, so `change` starts with the window, colours and cursor that
    // `before` left.
    change(screen);
    EXPECT_EQ(terminal.Show(screen), expected);
    EXPECT_EQ(terminal.Show(screen), "") << "a repeated show sends nothing";
}

struct DeltaCase {
    const char* name;
    std::function<void(TextScreen&)> before;
    std::function<void(TextScreen&)> change;
    std::string expected;
};

// The letter is one cell but two bytes in UTF-8, and it leaves the cursor at column + 1. A step at
// 10 and then one at 11 needs no move, while a second step at 11 starts with a backspace from 12.
void TypeStep(TextScreen& screen, int column, int colour) {
    screen.MoveCursor(column, 5);
    screen.SetForeground(colour);
    screen.Write("Ж"_cp866);
}

void Marker(TextScreen& screen, int line, char mark) {
    screen.MoveCursor(1, line);
    screen.Write(std::string_view(&mark, 1));
}

// The window has rows 2 to 12, so its lines are 1 to 11. The hidden cursor keeps cursor sequences
// out of the marker's bytes.
void ChoiceListAt(TextScreen& screen, int line) {
    screen.SetWindow(1, 2, 3, 12);
    screen.SetForeground(3);
    screen.SetCursorShape({32, 0, true});
    Marker(screen, line, '>');
}

// A list of six lines, its marker on the third, then a status line in
// yellow on blue drawn after it.
void StatusBelowList(TextScreen& screen) {
    screen.SetWindow(1, 2, 80, 12);
    screen.SetForeground(3);
    for (int line = 1; line <= 6; ++line) {
        screen.MoveCursor(3, line);
        screen.Write("choice");
    }
    ChoiceListAt(screen, 3);
    screen.SetWindow(1, 1, 80, 25);
    // Yellow on blue becomes the terminal's current rendition, so the next marker move has to name
    // cyan on black again.
    screen.SetBackground(1);
    screen.SetForeground(14);
    screen.MoveCursor(1, 20);
    screen.Write("F1");
    screen.MoveCursor(2, 4);  // after the marker, as the list leaves it
}

// Colours are the PC's numbers, where 1 is blue and 3 cyan; SGR counts blue as 4 and cyan as 6. So
// foreground 3 goes out as 36, its bright form 11 as 96 and background 1 as 44.
TEST(ScreenWriter, SendsOnlyWhatChanged) {
    const auto nothing = [](TextScreen&) {};
    const DeltaCase cases[] = {
        {"nothing changed", nothing, nothing, ""},
        {"typewriter, light cyan", [](TextScreen& s) { TypeStep(s, 10, 3); },
         [](TextScreen& s) { TypeStep(s, 11, 11); }, "\x1b[96mЖ"},
        {"typewriter, settling in cyan", [](TextScreen& s) { TypeStep(s, 11, 11); },
         [](TextScreen& s) { TypeStep(s, 11, 3); }, "\b\x1b[36mЖ"},
        {"marker moves down", [](TextScreen& s) { ChoiceListAt(s, 3); },
         [](TextScreen& s) {
             // CR goes to column 1, a space wipes the old marker at row 4, CR LF goes to row 5 and
             // the mark follows: five bytes.
             Marker(s, 3, ' ');
             Marker(s, 4, '>');
         },
         "\r \r\n>"},
        {"marker moves up", [](TextScreen& s) { ChoiceListAt(s, 3); },
         [](TextScreen& s) {
             // ESC M goes up a row but keeps the column, so a CR must follow; together they take
             // three bytes where ESC [3H takes four.
             Marker(s, 3, ' ');
             Marker(s, 2, '>');
         },
         "\r \x1bM\r>"},
        {"marker wraps from the last line to the first", [](TextScreen& s) { ChoiceListAt(s, 11); },
         [](TextScreen& s) {
             // From row 12 to row 2 a direct move takes four bytes, its column left out because it
             // defaults to 1.
             Marker(s, 11, ' ');
             Marker(s, 1, '>');
         },
         "\r \x1b[2H>"},
        {"marker moves after a status line in other colours", StatusBelowList,
         [](TextScreen& s) {
             // Both colours are named before the blank, though a blank needs just the background,
             // so that the marker after it needs no second SGR.
             s.SetWindow(1, 2, 3, 12);
             s.SetForeground(3);
             s.SetBackground(0);
             Marker(s, 3, ' ');
             Marker(s, 4, '>');
         },
         "\r\x1b[36;40m \r\n>"},
        {"a blank needs no foreground", nothing,
         [](TextScreen& s) {
             // The letter never reaches the terminal, since it is gone before the screen is shown.
             // The cell ends blank as it began and the cursor one column further, so one space
             // does for both.
             s.Write("a");
             s.SetForeground(12);
             s.Write("\b ");
         },
         " "},
        {"unchanged cells are written over when shorter", [](TextScreen& s) { s.Write("abcdef"); },
         [](TextScreen& s) {
             // X lands in column 7 and Y in column 3. Writing over a and b takes two bytes and d,
             // e, f three, where a column move such as ESC [7G takes four. The cursor must end
             // after the Y, hence the move to column 4.
             s.Write("X\r\n");
             s.MoveCursor(3, 1);
             s.Write("Y");
         },
         "\rabYdefX\x1b[4G"},
        {"cursor hidden and shown", nothing,
         [](TextScreen& s) {
             s.SetCursorShape({32, 0, true});
         },
         "\x1b[?25l"},
        {"background change", nothing,
         [](TextScreen& s) {
             s.SetBackground(1);
             s.Write("  ");
         },
         "\x1b[44m  "},
    };
    for (const DeltaCase& c : cases) {
        ExpectDelta(c.name, {}, c.before, c.change, c.expected);
    }
}

TEST(ScreenWriter, MeetsTheByteTargets) {
    TextScreen screen;
    Terminal terminal;
    TypeStep(screen, 10, 3);
    terminal.Show(screen);
    TypeStep(screen, 11, 11);
    std::size_t typewriter = terminal.Show(screen).size();
    TypeStep(screen, 11, 3);
    typewriter += terminal.Show(screen).size();
    // The first show is ESC [96m and the letter, 5 + 2 = 7 bytes; the second is a backspace, ESC
    // [36m and the letter, 8 bytes: 15 of the 16 allowed.
    EXPECT_LE(typewriter, 16u) << "one typewriter character, two shows";

    ChoiceListAt(screen, 3);
    terminal.Show(screen);
    Marker(screen, 3, ' ');
    Marker(screen, 4, '>');
    EXPECT_LE(terminal.Show(screen).size(), 12u) << "one marker move";
}

TEST(ScreenWriter, EightColoursShowBrightAsBold) {
    TextScreen screen;
    Terminal terminal({8, true});
    terminal.Show(screen);
    screen.SetForeground(11);
    screen.Write("a");
    // Colour 11 is 3 + 8: the 8 becomes bold and the 3 stays cyan, 36.
    EXPECT_EQ(terminal.Show(screen), "\x1b[1;36ma");
    screen.SetForeground(3);
    screen.Write("b");
    // From 11 to 3 the cyan is unchanged, so 22 ends the bold and no colour is named.
    EXPECT_EQ(terminal.Show(screen), "\x1b[22mb");
}

// Direct colour: the VGA's own values, whatever the terminal's palette; the
// first frame's clear paints the VGA's black, and only what changes is named.
TEST(ScreenWriter, DirectColourSendsTheVgaValues) {
    const TerminalCapabilities direct{.colours = kDirectColours};
    TextScreen screen;
    screen.MoveCursor(10, 5);
    screen.Write("P");
    Terminal terminal(direct);
    EXPECT_EQ(terminal.Show(screen),
              "\x1b[0;38;2;170;170;170;48;2;0;0;0m\x1b[2J\x1b[5;10HP\x1b[?25h");
    const DeltaCase cases[] = {
        {"typewriter, light cyan", [](TextScreen& s) { TypeStep(s, 10, 3); },
         [](TextScreen& s) { TypeStep(s, 11, 11); }, "\x1b[38;2;85;255;255mЖ"},
        {"brown is the VGA's, not dark yellow", [](TextScreen&) {},
         [](TextScreen& s) {
             s.SetForeground(6);
             s.Write("a");
         },
         "\x1b[38;2;170;85;0ma"},
        {"a background takes the low three bits", [](TextScreen&) {},
         [](TextScreen& s) {
             // 11 is 1011 in binary, and its low three bits make 3, cyan.
             s.SetBackground(11);
             s.Write("  ");
         },
         "\x1b[48;2;0;170;170m  "},
        {"status strip: both colours in one rendition", [](TextScreen&) {},
         [](TextScreen& s) {
             s.SetBackground(3);
             s.SetForeground(10);
             s.Write("F1");
         },
         "\x1b[38;2;85;255;85;48;2;0;170;170mF1"},
    };
    for (const DeltaCase& c : cases) {
        ExpectDelta(c.name, direct, c.before, c.change, c.expected);
    }
}

TEST(ScreenWriter, FirstFrameClearsAndWithoutBackgroundEraseDrawsEveryCell) {
    TextScreen screen;
    screen.MoveCursor(10, 5);
    screen.Write("Pundarvell");
    Terminal with_erase({16, true});
    EXPECT_EQ(with_erase.Show(screen), "\x1b[0;37;40m\x1b[2J\x1b[5;10HPundarvell\x1b[?25h")
        << "the clear leaves the cursor alone, so the first move is the only one";
    Terminal without_erase({16, false});
    // 80 by 25 cells at one byte or more make 2000 bytes before any sequence is counted.
    EXPECT_GT(without_erase.Show(screen).size(), 2000u);
}

// These are the defaults, which give the cases below EL, ECH, CUF, IL and DL. Cursor styles are
// not among them and have to be asked for.
constexpr TerminalCapabilities kEverything{};
constexpr TerminalCapabilities kNoEraseSequences{.erase_line = false, .erase_characters = false};
constexpr TerminalCapabilities kNoBackgroundErase{.erases_in_background = false};
constexpr TerminalCapabilities kNoCursorForward{.cursor_forward = false};

// Carries its own capabilities, so that one table can show the same change with and without a
// sequence.
struct CapabilityCase {
    const char* name;
    TerminalCapabilities capabilities;
    std::function<void(TextScreen&)> before;
    std::function<void(TextScreen&)> change;
    std::string expected;
};

void FortyLetters(TextScreen& screen) {
    screen.Write(std::string(40, 'x'));
}

// No window is set, so this clears the whole screen, but row 1 alone had anything on it. The
// cursor goes to the top left.
void ClearRow(TextScreen& screen) {
    screen.ClearWindow();
}

// Just the thirty written cells turn blue; columns 31 to 80 stay black, so an EL in blue would
// paint too far.
void BlueWindow(TextScreen& screen) {
    screen.SetBackground(1);
    screen.Write(std::string(30, 'x'));
}

// Ten letters remain after the blanks, and the cursor ends at column 21. ECH does not move the
// cursor, so a move follows it: 5 + 5 bytes against 20 spaces.
void BlueBlanks(TextScreen& screen) {
    screen.MoveCursor(1, 1);
    screen.Write(std::string(20, ' '));
}

void BlueBlanksToTheEnd(TextScreen& screen) {
    screen.MoveCursor(1, 1);
    screen.Write(std::string(30, ' '));
    screen.MoveCursor(1, 1);
}

void CursorAt70(TextScreen& screen) {
    screen.MoveCursor(70, 1);
}

// CUF over five columns takes four bytes; five spaces or ESC [75G would take five. The write
// itself leaves the cursor at column 76, so nothing follows the Y.
void YAt75(TextScreen& screen) {
    screen.MoveCursor(75, 1);
    screen.Write("Y");
    screen.MoveCursor(76, 1);
}

// Six distinct lines from row `top` down.
void SixLines(TextScreen& screen, int top) {
    for (int line = 0; line < 6; ++line) {
        screen.MoveCursor(1, top + line);
        screen.Write(std::string(60, static_cast<char>('a' + line)));
    }
}

// Row 24 must stay put, so a delete is paired with an insert. Up, 10 to 8: deleting two lines
// pulls row 24 to 22, and inserting two there puts it back. Down, 8 to 11: deleting three below
// the text pulls row 24 to 21, and inserting three at row 1 moves both into place. An insert sent
// first would push row 24 off the bottom.
TEST(ScreenWriter, RowsShownElsewhereAreMovedWithLineDeleteAndInsert) {
    const auto lines_at = [](int top) {
        TextScreen screen;
        screen.SetForeground(11);
        SixLines(screen, top);
        screen.MoveCursor(1, 24);
        screen.Write("fixed below");
        screen.MoveCursor(1, 1);
        return screen;
    };
    for (const auto& [name, capabilities, from, to, moves] :
         {std::tuple{"up", kEverything, 10, 8, "\x1b[2M\x1b[22H\x1b[2L"},
          std::tuple{"down", kEverything, 8, 11, "\x1b[3M\x1b[H\x1b[3L"},
          std::tuple{"no IL and DL in terminfo", TerminalCapabilities{.insert_delete_lines = false},
                     10, 8, ""}}) {
        SCOPED_TRACE(name);
        Terminal terminal(capabilities);
        terminal.Show(lines_at(from));
        const std::string bytes = terminal.Show(lines_at(to));
        // The tuple holds a char pointer, and comparing that with a literal would compare
        // addresses, so it is wrapped first.
        if (std::string_view(moves).empty()) {
            // Six rows of sixty letters change, 360 bytes of text alone.
            EXPECT_GT(bytes.size(), 300u) << "every changed row drawn";
        } else {
            EXPECT_NE(bytes.find(moves), std::string::npos) << ::testing::PrintToString(bytes);
            // Fewer bytes than one row of sixty letters, so no moved row was drawn again in full.
            EXPECT_LT(bytes.size(), 40u) << ::testing::PrintToString(bytes);
        }
    }
}

// EL and ECH only where the terminal has them and erases in the current
// background; CUF only where it has it; else the bytes of before.
TEST(ScreenWriter, ErasesAndSkipsOnlyWithTheirCapabilities) {
    const std::string forty_blanks = "\r" + std::string(40, ' ') + "\r";
    // No closing CR here, since BlueBlanks leaves the cursor after its last blank, while ClearRow
    // sends it home.
    const std::string twenty_blanks = "\r" + std::string(20, ' ');
    const CapabilityCase cases[] = {
        {"a cleared row is one EL", kEverything, FortyLetters, ClearRow, "\r\x1b[K"},
        {"no EL in terminfo", kNoEraseSequences, FortyLetters, ClearRow, forty_blanks},
        {"no background erase", kNoBackgroundErase, FortyLetters, ClearRow, forty_blanks},
        {"blanks inside a window are one ECH", kEverything, BlueWindow, BlueBlanks,
         "\r\x1b[20X\x1b[21G"},
        {"no ECH in terminfo", kNoEraseSequences, BlueWindow, BlueBlanks, twenty_blanks},
        {"coloured blanks with no glyph after them are written", kEverything, BlueWindow,
         BlueBlanksToTheEnd, "\r" + std::string(30, ' ') + "\r"},
        {"a short skip forward", kEverything, CursorAt70, YAt75, "\x1b[5CY"},
        {"no CUF in terminfo", kNoCursorForward, CursorAt70, YAt75, "\x1b[75GY"},
    };
    for (const CapabilityCase& c : cases) {
        ExpectDelta(c.name, c.capabilities, c.before, c.change, c.expected);
    }
}

// Where the terminal has cursor styles, a shown cursor is the VGA's
// blinking underline, or a block for a shape that lights more than half the
// cell, asked for only when it changes; a hidden one asks for nothing.
TEST(ScreenWriter, CursorStylesFollowTheShape) {
    const TerminalCapabilities styles{.cursor_styles = true};
    const auto shape = [](CursorShape wanted) {
        // Captured by value, because the returned function runs after the parameter is gone.
        return [wanted](TextScreen& screen) { screen.SetCursorShape(wanted); };
    };
    const auto nothing = [](TextScreen&) {};
    const DeltaCase cases[] = {
        {"underline to block", nothing, shape({16, 14, false}), "\x1b[1 q"},
        {"block to underline", shape({16, 14, false}), shape({6, 7, false}), "\x1b[3 q"},
        {"hidden keeps its style", nothing, shape({16, 14, true}), "\x1b[?25l"},
        {"hidden at first, shown", shape({32, 0, true}), shape({6, 7, false}), "\x1b[3 q\x1b[?25h"},
        {"another underline", nothing, shape({5, 7, false}), ""},
    };
    for (const DeltaCase& c : cases) {
        ExpectDelta(c.name, styles, c.before, c.change, c.expected);
    }
    TextScreen screen;
    Terminal terminal(styles);
    // ED leaves the cursor where it was, which a first frame cannot know, so ESC [H is sent even
    // for the top left corner.
    EXPECT_EQ(terminal.Show(screen), "\x1b[0;37;40m\x1b[2J\x1b[H\x1b[3 q\x1b[?25h");
    screen.SetCursorShape({6, 7, true});
    terminal.Show(screen);
    screen.SetCursorShape({6, 7, false});
    EXPECT_EQ(terminal.Show(screen), "\x1b[?25h") << "the style it had";
    // The screen has not changed since the last show, so the style is sent again because of this
    // call alone.
    terminal.writer.Invalidate();
    EXPECT_NE(terminal.Show(screen).find("\x1b[3 q"), std::string::npos)
        << "a terminal of unknown content is asked again";
    Terminal without;
    EXPECT_EQ(without.Show(screen).find(" q"), std::string::npos);
}

TEST(ScreenWriter, InvalidateRedrawsEverything) {
    TextScreen screen;
    screen.Write("abc");
    Terminal terminal;
    terminal.Show(screen);
    terminal.writer.Invalidate();
    // The arguments have to agree with the writer's default capabilities. The new model is empty,
    // so Show itself fails unless the text is drawn again; the check below adds just that
    // something was sent.
    terminal.model = VtModel(true, true, 16);  // the terminal lost its content
    EXPECT_NE(terminal.Show(screen), "");
}

TEST(ScreenWriter, ControlBytesShowAsGlyphs) {
    TextScreen screen;
    for (int byte = 0; byte < 256; ++byte) {
        // 64 bytes to a row: byte 200 lands at column 9 of row 4.
        screen.MoveCursor(byte % 64 + 1, byte / 64 + 1);
        const char c = static_cast<char>(byte);
        // CR, LF and BS move the cursor instead of leaving a glyph, so their cells stay blank.
        if (c != '\r' && c != '\n' && c != '\b' && c != '\a') {
            screen.Write(std::string_view(&c, 1));
        }
    }
    Terminal terminal;
    terminal.Show(screen);  // the model fails on any control byte it meets
}

TEST(ScreenWriter, LastUsedRowCountsGlyphsAndBackgrounds) {
    TextScreen screen;
    Terminal terminal;
    terminal.Show(screen);
    // Rows count from 1; 0 means that nothing but blanks on black is shown.
    EXPECT_EQ(terminal.writer.LastUsedRow(), 0);
    screen.MoveCursor(5, 7);
    screen.Write("x");
    screen.SetBackground(3);
    screen.MoveCursor(1, 9);
    // A blank on cyan counts as used, which takes the answer from 7 to 9.
    screen.Write(" ");
    terminal.Show(screen);
    EXPECT_EQ(terminal.writer.LastUsedRow(), 9);
}

// Random writes, cleared and scrolled windows in random colours and places,
// shown one after another: the terminal must always end up showing the screen.
TEST(ScreenWriter, AnySequenceOfScreensIsMirrored) {
    for (const TerminalCapabilities capabilities :
         {kEverything, TerminalCapabilities{.colours = 8, .erases_in_background = false},
          kNoEraseSequences, kNoCursorForward,
          TerminalCapabilities{.colours = 8, .erase_line = false},
          TerminalCapabilities{.cursor_styles = true},
          TerminalCapabilities{.colours = kDirectColours}}) {
        // Seeded anew for each set of capabilities, so that they all meet the same screens and a
        // failure can be repeated.
        std::mt19937 random(866);
        TextScreen screen;
        Terminal terminal(capabilities);
        for (int show = 0; show < 300; ++show) {
            for (int write = static_cast<int>(random() % 6); write > 0; --write) {
                screen.SetForeground(static_cast<int>(random() % 16));
                screen.SetBackground(static_cast<int>(random() % 8));
                screen.MoveCursor(static_cast<int>(random() % 80) + 1,
                                  static_cast<int>(random() % 25) + 1);
                std::string text(random() % 4, ' ');
                for (char& c : text) {
                    // Forced spaces make blanks common; the other bytes can be control bytes,
                    // which may move the cursor or scroll.
                    c = static_cast<char>(random() % 3 == 0 ? ' ' : random() % 256);
                }
                screen.Write(text);
            }
            if (random() % 6 == 0) {
                const int top = static_cast<int>(random() % 25) + 1;
                // With top at 20 the remainder is 0 to 5, so the bottom is 20 to 25 and stays on
                // the screen.
                screen.SetWindow(1, top, 80, top + static_cast<int>(random() % (26 - top)));
                screen.MoveCursor(1, screen.Window().Height());
                // Line feeds on the window's last line scroll it by one to three lines, which
                // gives the writer rows that have moved.
                screen.Write(std::string(random() % 3 + 1, '\n'));
                // Back to the full window, or the next MoveCursor would count from this one's
                // corner.
                screen.SetWindow(1, 1, 80, 25);
            }
            if (random() % 8 == 0) {
                const int left = static_cast<int>(random() % 80) + 1;
                const int top = static_cast<int>(random() % 25) + 1;
                screen.SetWindow(left, top, left + static_cast<int>(random() % (81 - left)),
                                 top + static_cast<int>(random() % (26 - top)));
                screen.SetBackground(static_cast<int>(random() % 8));
                screen.ClearWindow();
                screen.SetWindow(1, 1, 80, 25);
            }
            const bool hidden = random() % 4 == 0;
            screen.SetCursorShape(random() % 3 == 0 ? CursorShape{16, 14, hidden}
                                                    : CursorShape{6, 7, hidden});
            terminal.Show(screen);
            // Show's checks do not end the test, and once model and screen differ later shows
            // could repeat the failure, so the first one stops the run.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
