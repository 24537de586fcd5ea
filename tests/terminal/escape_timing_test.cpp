// A key sequence whose bytes arrive a few milliseconds apart (a slow or busy
// link) is still one key: the lone-ESC silence counts from the latest byte.
// A Ctrl-C that arrives with or right after the start of a sequence still
// ends the run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_in_pty.h"

namespace {

using namespace std::chrono_literals;

TEST(KeyTiming, SequenceSplitByADelayStaysOneKey) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    ProgramInPty program(dir);
    const std::string start = program.ReadUntil("\xD1\x82\xD0\xB5");
    ASSERT_NE(start.find("\xD1\x82\xD0\xB5"), std::string::npos) << "the name prompt (…те)";

    program.Type("ab");
    program.Type("\x1b");
    std::this_thread::sleep_for(5ms);
    program.Type("[11~");  // the rest of F1, which the name input ignores
    const std::string echoed = program.ReadFor(300ms);
    EXPECT_NE(echoed.find("ab"), std::string::npos);
    EXPECT_EQ(echoed.find("11~"), std::string::npos) << "the sequence leaked as typed text";

    program.Signal(SIGTERM);
    const int status = program.Wait();
    EXPECT_TRUE(WIFEXITED(status)) << "ends by itself on SIGTERM, terminal restored";
}

TEST(KeyTiming, CtrlCAfterAnUnfinishedSequenceEndsTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> writes;  // 10 ms apart
    };
    const Case cases[] = {
        {"ESC and Ctrl-C in one write", {"\x1b\x03"}}, {"ESC, 10 ms, Ctrl-C", {"\x1b", "\x03"}},
        {"inside an OSC", {"\x1b]0;x\x03"}},           {"inside a DCS", {"\x1bP\x03"}},
        {"inside a CSI", {"\x1b[1;", "\x03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
        ProgramInPty program(dir);
        ASSERT_NE(program.ReadUntil("\xD1\x82\xD0\xB5").find("\xD1\x82\xD0\xB5"), std::string::npos)
            << "the name prompt (…те)";
        for (const std::string& bytes : c.writes) {
            program.Type(bytes);
            std::this_thread::sleep_for(10ms);
        }
        const std::string end = program.ReadUntil("^C", 2s);
        ASSERT_NE(end.find("^C"), std::string::npos) << "still running";
        const int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 255);
    }
}

}  // namespace
