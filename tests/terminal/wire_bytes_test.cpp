// The bytes the real binary puts on the wire, read straight from a
// pseudo-terminal: the first frame, the marker's move and a burst of keys.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "cursor_look_bytes.h"
#include "program_in_pty.h"

namespace {

using namespace std::chrono_literals;

const std::string kPromptWord = "едставьтесь";
const std::string kProfessionsTitle = "Ваша пpофессия";
const std::string kDown = "\x1b[B";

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
