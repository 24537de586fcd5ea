// A key sequence whose bytes arrive a few milliseconds apart (a slow or busy
// link) is still one key: the lone-ESC silence counts from the latest byte.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Everything the program wrote to the pty within `how_long`.
std::string ReadFor(int master, std::chrono::milliseconds how_long) {
    std::string output;
    const auto until = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < until) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(master, &readable);
        timeval tick{0, 10000};
        if (select(master + 1, &readable, nullptr, nullptr, &tick) > 0) {
            char bytes[4096];
            const ssize_t count = read(master, bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            output.append(bytes, static_cast<std::size_t>(count));
        }
    }
    return output;
}

void Send(int master, std::string_view bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(KeyTiming, SequenceSplitByADelayStaysOneKey) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(PUNDARVELL_BINARY, "pundarvell", "-s", "-h", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string start = ReadFor(master, 300ms);
    ASSERT_NE(start.find("\xD1\x82\xD0\xB5"), std::string::npos) << "the name prompt (…те)";

    Send(master, "ab");
    Send(master, "\x1b");
    std::this_thread::sleep_for(5ms);
    Send(master, "[11~");  // the rest of F1, which the name input ignores
    const std::string echoed = ReadFor(master, 300ms);
    EXPECT_NE(echoed.find("ab"), std::string::npos);
    EXPECT_EQ(echoed.find("11~"), std::string::npos) << "the sequence leaked as typed text";

    kill(child, SIGTERM);
    int status = 0;
    ReadFor(master, 200ms);
    waitpid(child, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status)) << "ends by itself on SIGTERM, terminal restored";
}

}  // namespace
