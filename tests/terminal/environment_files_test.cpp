// Files that the environment names and the C library or libtinfo opens on
// the program's behalf, made FIFOs, which would block any open of them for
// ever: the time zone (read for the header's date), the terminfo entry and
// the locale's character type. None may block the run: it reaches its
// questions, and Ctrl-C then ends it within a second, the terminal handed
// back.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "console/cp866.h"
#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/tmux_keys.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct EnvironmentFile {
    const char* name;
    const char* variables;  // for the shell, $PWD the run's folder
    const char* fifo;       // made in the run's folder, with its folders
};

void PrintTo(const EnvironmentFile& c, std::ostream* out) {
    *out << c.name;
}

class EnvironmentFifo : public ::testing::TestWithParam<EnvironmentFile> {
protected:
    void SetUp() override {
        ASSERT_TRUE(TmuxInstalled());
        dir_.WriteFile("geek_in.dat", SampleCatalogue());
        const fs::path fifo = dir_.Path() / GetParam().fifo;
        fs::create_directories(fifo.parent_path());
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }

    std::unique_ptr<ProgramInPane> Start(const std::string& arguments) {
        const std::string command = std::string(GetParam().variables) + " exec " +
                                    ShellQuoted(PUNDARVELL_BINARY) + " " + arguments;
        return std::make_unique<ProgramInPane>(
            dir_, PaneOptions{.program = "sh", .arguments = "-c " + ShellQuoted(command)});
    }

    TempDir dir_;
};

TEST_P(EnvironmentFifo, NeitherBlocksTheRunNorItsBreak) {
    const auto pane = Start("-s -h");
    ASSERT_TRUE(pane->WaitForNamePrompt()) << pane->Session().Capture();
    // An empty name and the pause: the header, with today's date, is written.
    SendScript(pane->Session(), KeyScript().Enter(2));
    ASSERT_TRUE(pane->Session().WaitFor("Geek", 10s)) << pane->Session().Capture();
    EXPECT_NE(dir_.ReadFile("geek.res").find("Создано: "_cp866), std::string::npos);
    SendScript(pane->Session(), KeyScript().CtrlC());
    const std::optional<int> exit_code = pane->WaitForExit(1s);
    ASSERT_TRUE(exit_code.has_value()) << "Ctrl-C did not end the run within a second\n"
                                       << pane->Session().Capture();
    EXPECT_EQ(*exit_code, 255);
    EXPECT_EQ(pane->SettingsAfter(), pane->SettingsBefore());
}

// --version needs neither the terminal nor the date, only the charset.
TEST_P(EnvironmentFifo, NeitherBlocksTheVersion) {
    const auto pane = Start("--version");
    const std::optional<int> exit_code = pane->WaitForExit(3s);
    ASSERT_TRUE(exit_code.has_value()) << pane->Session().Capture();
    EXPECT_EQ(*exit_code, 0);
    EXPECT_TRUE(pane->Session().WaitFor("pundarvell 5.1", 1s)) << pane->Session().Capture();
}

INSTANTIATE_TEST_SUITE_P(
    Files, EnvironmentFifo,
    ::testing::Values(
        EnvironmentFile{"TimeZoneByPath", "TZ=:$PWD/zone", "zone"},
        EnvironmentFile{"TimeZoneInItsFolder", "TZDIR=$PWD/zones TZ=Europe/Moscow",
                        "zones/Europe/Moscow"},
        EnvironmentFile{"TerminfoEntry", "TERMINFO=$PWD/terminfo", "terminfo/x/xterm-256color"},
        EnvironmentFile{"LocaleFromLocpath", "LOCPATH=$PWD/locales LC_ALL=ru_RU.UTF-8",
                        "locales/ru_RU.UTF-8/LC_CTYPE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
