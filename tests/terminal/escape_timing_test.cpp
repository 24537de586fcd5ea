// A key sequence whose bytes arrive a few milliseconds apart (a slow or busy
// link) is still one key: the lone-ESC silence counts from the latest byte.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "program_in_pty.h"

namespace {

using namespace std::chrono_literals;

TEST(KeyTiming, SequenceSplitByADelayStaysOneKey) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    ProgramInPty program(dir);
    const std::string start = program.ReadFor(300ms);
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

}  // namespace
