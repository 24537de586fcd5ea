// The bytes the real binary puts on the wire, read straight from a
// pseudo-terminal: the first frame, the marker's move and a burst of keys.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cursor_look_bytes.h"
#include "program_in_pty.h"

namespace {

using namespace std::chrono_literals;

const std::string kPromptWord = "едставьтесь";
const std::string kProfessionsTitle = "Ваша пpофессия";
const std::string kDown = "\x1b[B";

// Which kinds of colour the bytes' SGRs name: the palette's (30-37, 40-47,
// 90-97) and 24-bit ones (38;2 and 48;2).
struct ColourKinds {
    bool palette = false;
    bool direct = false;
};

ColourKinds KindsOf(std::string_view bytes) {
    ColourKinds kinds;
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
         at = bytes.find("\x1b[", at + 2)) {
        const std::size_t end = bytes.find_first_of(
            "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
            "abcdefghijklmnopqrstuvwxyz{|}~",
            at + 2);
        if (end == std::string_view::npos || bytes[end] != 'm') {
            continue;
        }
        std::vector<int> codes;
        std::istringstream parameters(std::string(bytes.substr(at + 2, end - at - 2)));
        for (std::string code; std::getline(parameters, code, ';');) {
            codes.push_back(code.empty() ? 0 : std::stoi(code));
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int code = codes[i];
            if ((code == 38 || code == 48) && i + 1 < codes.size() && codes[i + 1] == 2) {
                kinds.direct = true;
                i += 4;
            } else if ((code >= 30 && code <= 37) || (code >= 40 && code <= 47) ||
                       (code >= 90 && code <= 97)) {
                kinds.palette = true;
            }
        }
    }
    return kinds;
}

class WireBytes : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir_.Path() / "geek_in.dat");
    }

    // From the start to the professions list, drawn and quiet, with the
    // marker moved once, so that the list's colours are the ones in force.
    void ToProfessions(ProgramInPty& program) const {
        ASSERT_NE(program.ReadUntil(kPromptWord).find(kPromptWord), std::string::npos);
        program.Type("\r\r");  // no name, and the pause after the greeting
        ASSERT_NE(program.ReadUntil(kProfessionsTitle).find(kProfessionsTitle), std::string::npos);
        program.ReadFor(300ms);
        program.Type(kDown);
        program.ReadFor(200ms);
    }

    TempDir dir_;
};

TEST_F(WireBytes, FirstFrameSwitchesAutowrapOffAndClearsOnce) {
    ProgramInPty program(dir_);
    const std::string start = program.ReadUntil(kPromptWord);
    EXPECT_EQ(start.rfind("\x1b[?7l" + std::string(kCursorColour) + "\x1b[0;37;40m\x1b[2J", 0), 0u)
        << start;
    EXPECT_EQ(start.find("\x1b[H\x1b[2J"), std::string::npos) << "no move before the clear";
}

// The terminal's word decides the colours: 24-bit, the VGA's own values,
// only where COLORTERM or the entry's RGB says so (and COLORTERM not under
// GNU screen, which passes it on without taking 24-bit colour itself); the
// palette otherwise, and one kind all through the start.
TEST_F(WireBytes, ColoursAreTwentyFourBitOnlyWhereTheTerminalSaysSo) {
    const std::string palette = "\x1b[0;37;40m\x1b[2J";
    const std::string direct = "\x1b[0;38;2;170;170;170;48;2;0;0;0m\x1b[2J";
    const struct {
        const char* term;
        const char* colour_term;  // COLORTERM, or none
        std::string clear;
    } cases[] = {
        {"xterm-256color", nullptr, palette},      {"xterm-256color", "truecolor", direct},
        {"xterm-256color", "24bit", direct},       {"xterm-256color", "yes", palette},
        {"xterm-direct", nullptr, direct},         {"screen", "truecolor", palette},
        {"no-such-terminal", "truecolor", direct},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + (c.colour_term ? c.colour_term : "-"));
        std::vector<std::pair<std::string, std::string>> environment;
        if (c.colour_term != nullptr) {
            environment.emplace_back("COLORTERM", c.colour_term);
        }
        ProgramInPty program(dir_, c.term, environment);
        const std::string start = program.ReadUntil(kPromptWord);
        EXPECT_NE(start.find(c.clear), std::string::npos) << start;
        const ColourKinds kinds = KindsOf(start);
        EXPECT_EQ(kinds.direct, c.clear == direct) << start;
        EXPECT_EQ(kinds.palette, c.clear == palette) << start;
    }
}

// In 24-bit colour the list is drawn and its marker moves as in the
// palette's, only what changes named: the first move after the list's frame
// sets both colours in one SGR, the next ones none.
TEST_F(WireBytes, TwentyFourBitMarkerMovesNameOnlyWhatChanges) {
    ProgramInPty program(dir_, "xterm-256color", {{"COLORTERM", "truecolor"}});
    ASSERT_NE(program.ReadUntil(kPromptWord).find(kPromptWord), std::string::npos);
    program.Type("\r\r");
    const std::string list = program.ReadUntil(kProfessionsTitle);
    ASSERT_NE(list.find(kProfessionsTitle), std::string::npos);
    EXPECT_FALSE(KindsOf(list + program.ReadFor(300ms)).palette);
    program.Type(kDown);
    EXPECT_EQ(program.ReadFor(200ms), "\r\x1b[38;2;0;170;170;48;2;0;0;0m \r\n>");
    program.Type(kDown);
    EXPECT_EQ(program.ReadFor(200ms), "\r \r\n>");
}

// Raw mode sends a line feed as it is, so the writer's CR LF costs two
// bytes, not three; the terminal gets its ONLCR back at the end.
TEST_F(WireBytes, MarkerMoveIsFiveBytesAndOutputProcessingComesBack) {
    ProgramInPty program(dir_);
    const unsigned before = program.OutputFlags();  // forkpty's default: ONLCR on
    ToProfessions(program);
    EXPECT_EQ(program.OutputFlags() & ONLCR, 0u);
    program.Type(kDown);
    EXPECT_EQ(program.ReadFor(200ms), "\r \r\n>");
    program.Signal(SIGTERM);
    program.ReadFor(200ms);
    EXPECT_EQ(program.OutputFlags(), before);
    EXPECT_TRUE(WIFEXITED(program.Wait()));
}

// Each move of the marker, as few bytes as it can take: the first after the
// list's frame sets both colours in one SGR; up goes from the bottom row to
// the top one; from the last line to the first, the old marker is blanked
// before the one move to the top.
TEST_F(WireBytes, MarkerMovesTakeTheirFewestBytes) {
    ProgramInPty program(dir_);
    ASSERT_NE(program.ReadUntil(kPromptWord).find(kPromptWord), std::string::npos);
    program.Type("\r\r");
    ASSERT_NE(program.ReadUntil(kProfessionsTitle).find(kProfessionsTitle), std::string::npos);
    program.ReadFor(300ms);
    const std::string kUp = "\x1b[A";
    const struct {
        const char* name;
        std::string key;
        std::string bytes;
    } moves[] = {
        {"first move after the frame", kDown, "\r\x1b[36;40m \r\n>"},
        {"down", kDown, "\r \r\n>"},
        {"up", kUp, "\r \x1bM\r>"},
        {"up to the first line", kUp, "\r \x1bM\r>"},
        {"first to last", kUp, "\r \x1b[23H>"},
        {"last to first", kDown, "\r \x1b[2H>"},
    };
    for (const auto& move : moves) {
        program.Type(move.key);
        EXPECT_EQ(program.ReadFor(200ms), move.bytes) << move.name;
    }
}

// Keys that arrive together are taken before the screen is shown: the
// marker goes four lines down in one update.
TEST_F(WireBytes, BurstOfKeysIsOneUpdate) {
    ProgramInPty program(dir_);
    ToProfessions(program);
    program.Type(kDown + kDown + kDown + kDown);
    const std::string answer = program.ReadFor(200ms);
    EXPECT_EQ(std::count(answer.begin(), answer.end(), '>'), 1) << answer;
    EXPECT_LE(answer.size(), 10u) << answer;
}

}  // namespace
