// Endings that come from outside the program, on the real binary in a tmux
// pane: the terminal closed under it, fatal signals nobody expects, a stop
// and a continue from the shell, a file size limit, and a terminal that has
// stopped reading when the ending signal comes.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>

#include "console/endings.h"
#include "program_builds.h"
#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

using namespace std::chrono_literals;

bool Gone(int pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Polls until the process has ended (and been reaped by its shell).
bool WaitUntilGone(int pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Gone(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The pane's terminal settings as stty tells them from outside the pane.
std::string PaneSettings(const TmuxSession& session) {
    const std::string tty = session.Format("#{pane_tty}");
    std::string settings;
    if (FILE* pipe = popen(("stty -a -F " + ShellQuoted(tty)).c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            settings.append(buffer, n);
        }
        pclose(pipe);
    }
    return " " + settings;
}

bool HasSetting(const std::string& settings, const std::string& setting) {
    for (const char before : {' ', '\n'}) {
        for (const char after : {' ', '\n'}) {
            if (settings.find(before + setting + after) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

class HostileEnding : public PaneTest {
protected:
    // The program under a shell command of its own (the pid is the
    // program's, through exec, and through the wrapper's own exec), with no
    // core dumps.
    std::unique_ptr<ProgramInPane> Start(const std::string& before_exec = "",
                                         const std::string& wrapper = "") {
        const std::string command = "ulimit -c 0; " + before_exec + " exec " + wrapper + " " +
                                    ShellQuoted(PUNDARVELL_BINARY) + " -s -h";
        return std::make_unique<ProgramInPane>(
            dir_, PaneOptions{.program = "sh", .arguments = "-c " + ShellQuoted(command)});
    }

    void ExpectHandedBack(const ProgramInPane& pane) {
        EXPECT_FALSE(pane.SettingsBefore().empty());
        EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
        EXPECT_EQ(pane.Session().Format("#{cursor_flag} #{wrap_flag}"), "1 1")
            << "cursor shown, autowrap on";
    }
};

// Closing the terminal window: the pane goes, the kernel hangs the terminal
// up, and the session's leader dies of it, which sends the hangup signal to
// the program too. The shell around the program outlives the hangup to tell
// the exit code; with the hangup signal ignored there, the program learns
// of it only from its input's end.
TEST_F(HostileEnding, ClosedTerminalEndsWithTheHangupCode) {
    for (const std::string hangup_trap : {"true", ""}) {
        SCOPED_TRACE("trap '" + hangup_trap + "' HUP");
        for (const char* stale : {"rc", "err"}) {
            std::filesystem::remove(dir_.Path() / stale);
        }
        // The leak check at the sanitized program's exit stops the process
        // with ptrace, and the kernel continues a process group that the
        // session's leader leaves with a stopped member: the check would wait
        // for its stop for ever, spinning. The hangup's ending is the same
        // without it. Only the program's own standard error goes to err: a
        // hangup that comes once the program has handed the terminal back
        // may still end it by the signal (129 all the same), which the
        // shell that waits for it reports on its own.
        dir_.WriteFile("inner.sh", "trap " + ShellQuoted(hangup_trap) + " HUP\n" +
                                       "ASAN_OPTIONS=detect_leaks=0 sh -c 'exec \"$0\" -s -h "
                                       "2>err' " +
                                       ShellQuoted(PUNDARVELL_BINARY) +
                                       "\n"
                                       "echo $? > rc.new && mv rc.new rc\n");
        dir_.WriteFile("run.sh", "sh ./inner.sh\nexec sleep 600\n");
        TmuxSession session("sh ./run.sh", dir_.Path().string(), 80, 25);
        ASSERT_TRUE(session.WaitFor("Пpедставьтесь")) << session.Capture();
        session.KillPane();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!dir_.Exists("rc") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(dir_.Exists("rc"));
        EXPECT_EQ(dir_.ReadFile("rc"), "129\n");
        EXPECT_EQ(dir_.ReadFile("err"), "");
    }
}

struct FatalSignal {
    const char* name;
    int signal_number;
};

void PrintTo(const FatalSignal& signal, std::ostream* out) {
    *out << signal.name << " (" << signal.signal_number << ")";
}

class FatalSignalEnding : public HostileEnding,
                          public ::testing::WithParamInterface<FatalSignal> {};

TEST_P(FatalSignalEnding, RestoresAndDiesOfIt) {
    const auto pane = Start();
    ASSERT_TRUE(pane->WaitForNamePrompt()) << pane->Session().Capture();
    ASSERT_EQ(kill(pane->Pid(), GetParam().signal_number), 0);
    const std::optional<int> exit_code = pane->WaitForExit(10s);
    ASSERT_TRUE(exit_code.has_value()) << pane->Session().Capture();
    EXPECT_EQ(*exit_code, 128 + GetParam().signal_number);
    ExpectHandedBack(*pane);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignalEnding,
    ::testing::Values(FatalSignal{"Sigpipe", SIGPIPE}, FatalSignal{"Sigusr1", SIGUSR1},
                      FatalSignal{"Sigusr2", SIGUSR2}, FatalSignal{"Sigalrm", SIGALRM},
                      FatalSignal{"Sigxcpu", SIGXCPU}, FatalSignal{"Sigvtalrm", SIGVTALRM},
                      FatalSignal{"Sigprof", SIGPROF}, FatalSignal{"Sigsys", SIGSYS},
                      FatalSignal{"Sigtrap", SIGTRAP}, FatalSignal{"Sigio", SIGIO},
                      FatalSignal{"Sigpwr", SIGPWR}, FatalSignal{"Sigstkflt", SIGSTKFLT},
                      FatalSignal{"Sigrtmin", SIGRTMIN}, FatalSignal{"SigrtminPlus7", SIGRTMIN + 7},
                      FatalSignal{"Sigrtmax", SIGRTMAX}),
    [](const auto& info) { return std::string(info.param.name); });

// Memory that runs out: the Release program (the sanitizers keep memory of
// their own) under address-space limits from too small to load it up to
// enough to reach its name prompt. Every run that took the terminal ends
// with the runtime error of a heap overflow on the screen and the terminal
// handed back. Below that, a run is either too small for the system to
// load it (127, the loader says so) or ends with the same report on its
// standard error, the terminal untouched: never aborted, never a crash,
// also where the C++ runtime found no room for its own exceptions.
TEST_F(HostileEnding, OutOfMemoryIsARuntimeError) {
    const ProgramBuild& release = kProgramBuilds[1];
    ASSERT_EQ(MissingProgram(release), "");
    int reported = 0;
    for (int limit_kb = 2000; limit_kb <= 8000; limit_kb += 20) {
        SCOPED_TRACE("ulimit -v " + std::to_string(limit_kb));
        TempDir dir;
        dir.WriteFile("geek_in.dat", SampleCatalogue());
        const std::string command = "ulimit -c 0; ulimit -v " + std::to_string(limit_kb) +
                                    "; exec " + ShellQuoted(release.program) + " -s -h";
        const ProgramInPane pane(dir, PaneOptions{.program = "sh",
                                                  .arguments = "-c " + ShellQuoted(command),
                                                  .record_output = true});
        std::optional<int> exit_code;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!(exit_code = pane.WaitForExit(50ms)) &&
               pane.Session().Capture().find("Пpедставьтесь") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << pane.Session().Capture();
        }
        if (!exit_code) {
            break;  // enough memory for the whole start
        }
        EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
        // Taking the terminal switches autowrap off with the first frame, and
        // handing it back on.
        const std::string output = pane.Output();
        if (output.find("\x1b[?7l") == std::string::npos &&
            output.find("\x1b[?7h") == std::string::npos) {
            EXPECT_TRUE(*exit_code == 127 || *exit_code == kHeapOverflow) << *exit_code;
            if (*exit_code == kHeapOverflow) {
                // As the pane shows it: the recording may lag behind so
                // short a run.
                const std::string shown = ShownScreen::Of(pane.Session()).Dump();
                EXPECT_NE(shown.find("Runtime error 203 at heap."), std::string::npos) << shown;
            }
            continue;  // ended before it took the terminal
        }
        EXPECT_EQ(*exit_code, 203);
        const std::string shown = ShownScreen::Of(pane.Session()).Dump();
        EXPECT_NE(shown.find("Runtime error 203 at heap."), std::string::npos) << shown;
        ExpectHandedBack(pane);
        ++reported;
    }
    EXPECT_GT(reported, 0) << "no limit let the program take the terminal and then run out";
}

// A file size limit of 0: the header, the first write of the result file,
// fails like a full disk instead of killing the run.
TEST_F(HostileEnding, FileSizeLimitIsAFailedWrite) {
    const auto pane = Start("ulimit -f 0;");
    ASSERT_TRUE(pane->WaitForNamePrompt()) << pane->Session().Capture();
    SendScript(pane->Session(), KeyScript().Enter(2));
    const std::optional<int> exit_code = pane->WaitForExit(20s);
    ASSERT_TRUE(exit_code.has_value()) << pane->Session().Capture();
    EXPECT_EQ(*exit_code, 101);
    const std::string shown = ShownScreen::Of(pane->Session()).Dump();
    EXPECT_NE(shown.find("Runtime error 101 at WriteLn geek.res."), std::string::npos) << shown;
    ExpectHandedBack(*pane);
}

// Stopped from an interactive shell with job control (Ctrl-Z reaches the
// program as a byte, so the stop is sent as kill -TSTP): the shell gets the
// terminal as it was, and fg gives the program its raw terminal and its
// whole screen back.
TEST_F(HostileEnding, StopHandsBackAndContinueRedraws) {
    TmuxSession session("PS1='$ ' exec bash --norc --noprofile --noediting -i",
                        dir_.Path().string(), 80, 25);
    ASSERT_TRUE(session.WaitFor("$"));
    session.Type("sh -c 'echo $$ > pid; exec " + std::string(PUNDARVELL_BINARY) + " -s -h'");
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Пpедставьтесь")) << session.Capture();
    session.Type("Ann");
    const TextScreen own = RunOwn(SampleCatalogue(), KeyScript().Type("Ann")).screen;
    ASSERT_EQ(WaitForScreen(session, own), "");
    const int pid = std::stoi(dir_.ReadFile("pid"));

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(session.WaitFor("Stopped")) << session.Capture();
    EXPECT_EQ(session.Format("#{cursor_flag} #{wrap_flag}"), "1 1") << "cursor shown, autowrap on";
    EXPECT_TRUE(HasSetting(PaneSettings(session), "icanon"));

    session.Type("fg");
    session.SendKeys("Enter");
    EXPECT_EQ(WaitForScreen(session, own), "") << "the whole screen drawn again";
    const std::string settings = PaneSettings(session);
    EXPECT_TRUE(HasSetting(settings, "-icanon") && HasSetting(settings, "-echo")) << settings;
    EXPECT_EQ(session.Format("#{wrap_flag}"), "0");
    session.Type("ie");
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), KeyScript().Type("Annie")).screen),
              "");
}

// The process's state letter as the system tells it (R, S, T, ...).
char ProcessState(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t after_name = line.rfind(')');
    return after_name == std::string::npos || after_name + 2 >= line.size() ? '?'
                                                                            : line[after_name + 2];
}

bool WaitForState(int pid, char state, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ProcessState(pid) != state) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The terminal stops reading (flow control from its side), and resizes
// that redraw the whole screen fill what it holds, until the program waits
// in a write.
void Stall(const TmuxSession& session) {
    const std::string tty = session.Format("#{pane_tty}");
    ASSERT_EQ(std::system(("stty ixon -F " + ShellQuoted(tty)).c_str()), 0);
    session.SendKeys("C-s");
    for (int i = 0; i < 200; ++i) {
        session.Resize(i % 2 == 0 ? 81 : 80, 25);
    }
    std::this_thread::sleep_for(300ms);
}

// Whether the suite may run the program as another user than the
// terminal's owner: as root, with setpriv.
bool CanChangeUser() {
    return geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

// The terminal stops reading (flow control from its side) while the
// program echoes a key: a SIGTERM, a SIGINT or a SIGQUIT must still end
// the run within a second, with the settings put back, also where the
// program runs as another user than the terminal's owner (after su, sudo
// -u), so that it cannot open the terminal anew by its name.
TEST_F(HostileEnding, EndingSignalEndsAStalledRunWithinASecond) {
    struct Case {
        const char* as;  // the command the program runs under
        int signal_number;
        int exit_code;
    };
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    const Case cases[] = {
        {"", SIGTERM, 128 + SIGTERM},  {"", SIGINT, 255},
        {"", SIGQUIT, 128 + SIGQUIT},  {nobody.c_str(), SIGTERM, 128 + SIGTERM},
        {nobody.c_str(), SIGINT, 255}, {nobody.c_str(), SIGQUIT, 128 + SIGQUIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.as) + " signal " + std::to_string(c.signal_number));
        if (*c.as != '\0' && !CanChangeUser()) {
            std::cout << "[ SKIPPED  ] as another user: the suite cannot change user here "
                         "(it needs root and setpriv)\n";
            continue;
        }
        for (const char* stale : {"rc", "pid", "before", "after", "geek.res"}) {
            std::filesystem::remove(dir_.Path() / stale);
        }
        // The other user creates the result file in the folder.
        std::filesystem::permissions(dir_.Path(), std::filesystem::perms::all);
        const auto pane = Start("", c.as);
        const TmuxSession& session = pane->Session();
        ASSERT_TRUE(pane->WaitForNamePrompt()) << session.Capture();
        Stall(session);
        const int pid = pane->Pid();
        ASSERT_FALSE(Gone(pid));
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(pid, c.signal_number), 0);
        const bool ended = WaitUntilGone(pid, 3s);
        const auto took = std::chrono::steady_clock::now() - sent;
        session.SendKeys("C-q");  // the shell's line and the exit code get through
        if (!ended) {
            kill(pid, SIGKILL);
        }
        ASSERT_TRUE(ended) << "still blocked in a write";
        EXPECT_LT(took, 1s);
        const std::optional<int> exit_code = pane->WaitForExit(10s);
        ASSERT_TRUE(exit_code.has_value()) << session.Capture();
        EXPECT_EQ(*exit_code, c.exit_code);
        EXPECT_EQ(pane->SettingsAfter(), pane->SettingsBefore());
    }
}

// The file status flags of a process's standard output, as the system
// tells them: for the pane's shell, those of the open terminal it shares
// with the program.
int OutputFlags(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/fdinfo/1");
    std::string field;
    while (in >> field) {
        if (field == "flags:") {
            std::string octal;
            in >> octal;
            return std::stoi(octal, nullptr, 8);
        }
    }
    return -1;
}

int ParentOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream after_name(line.substr(line.rfind(')') + 1));
    char state = 0;
    int parent = -1;
    after_name >> state >> parent;
    return parent;
}

// As another user, the program writes the standard output it shares with
// the shell (it cannot open the terminal anew) and leaves that open
// terminal's flags alone, also when it is killed outright, which no
// handler sees: the shell's next command finds its terminal blocking, as
// it was.
TEST_F(HostileEnding, SharedTerminalKeepsItsFlagsWhenTheRunIsKilled) {
    if (!CanChangeUser()) {
        GTEST_SKIP() << "the suite cannot change user here (it needs root and setpriv)";
    }
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms::all);
    const auto pane = Start("", "setpriv --reuid=65534 --regid=65534 --clear-groups");
    ASSERT_TRUE(pane->WaitForNamePrompt()) << pane->Session().Capture();
    const int pid = pane->Pid();
    const int shell = ParentOf(pid);
    ASSERT_GE(OutputFlags(shell), 0);
    EXPECT_EQ(OutputFlags(shell) & O_NONBLOCK, 0) << "while the program runs";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WaitUntilGone(pid, 3s));
    EXPECT_EQ(pane->WaitForExit(10s), 128 + SIGKILL);
    EXPECT_EQ(OutputFlags(shell) & O_NONBLOCK, 0) << "after the program was killed";
}

bool WaitForFile(const TempDir& dir, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!dir.Exists(name) || dir.ReadFile(name).empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// An interactive shell with job control, as a user has it.
std::unique_ptr<TmuxSession> JobShell(const TempDir& dir) {
    auto session = std::make_unique<TmuxSession>(
        "PS1='$ ' exec bash --norc --noprofile --noediting -i", dir.Path().string(), 80, 25);
    EXPECT_TRUE(session->WaitFor("$"));
    return session;
}

// A stop that comes while the terminal has stopped reading is honoured
// like any other: the process stops within a second, and fg, with the
// terminal reading again, gives it its screen back.
TEST_F(HostileEnding, StopDuringAStallStops) {
    const auto session = JobShell(dir_);
    session->Type("sh -c 'echo $$ > pid; exec " + std::string(PUNDARVELL_BINARY) + " -s -h'");
    session->SendKeys("Enter");
    ASSERT_TRUE(session->WaitFor("Пpедставьтесь")) << session->Capture();
    const int pid = std::stoi(dir_.ReadFile("pid"));
    Stall(*session);
    ASSERT_EQ(ProcessState(pid), 'S');
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    const bool stopped = WaitForState(pid, 'T', 1s);
    session->SendKeys("C-q");
    EXPECT_TRUE(stopped) << "state " << ProcessState(pid);
    ASSERT_TRUE(session->WaitFor("Stopped")) << session->Capture();
    session->Type("fg");
    session->SendKeys("Enter");
    EXPECT_TRUE(WaitForState(pid, 'S', 3s));
    EXPECT_TRUE(session->WaitFor("Пpедставьтесь")) << session->Capture();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(WaitUntilGone(pid, 3s));
    EXPECT_EQ(session->Format("#{cursor_flag} #{wrap_flag}"), "1 1");
}

// Started in the background, the program touches neither the terminal nor
// its files: it stops as a write from the background would, quietly, and
// kill %1 (SIGTERM, then SIGCONT) ends it with 143 before it draws or
// sets anything.
TEST_F(HostileEnding, BackgroundStartStopsQuietlyAndEndsByItsSignal) {
    const auto session = JobShell(dir_);
    session->Type("sh -c 'echo $$ > pid; exec " + std::string(PUNDARVELL_BINARY) + " -s -h' &");
    session->SendKeys("Enter");
    ASSERT_TRUE(WaitForFile(dir_, "pid"));
    const int pid = std::stoi(dir_.ReadFile("pid"));
    ASSERT_TRUE(WaitForState(pid, 'T', 5s)) << "state " << ProcessState(pid);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(session->Format("#{wrap_flag}"), "1") << "autowrap switched off";
    EXPECT_EQ(session->Capture().find("Пpедставьтесь"), std::string::npos) << session->Capture();
    EXPECT_FALSE(dir_.Exists("geek.res")) << "the result file was created";

    session->Type("kill %1");
    session->SendKeys("Enter");
    EXPECT_TRUE(WaitUntilGone(pid, 3s));
    // The shell tells how the job ended at its next prompt.
    session->SendKeys("Enter");
    EXPECT_TRUE(session->WaitFor("Exit 143")) << session->Capture();
    EXPECT_EQ(session->Format("#{cursor_flag} #{wrap_flag}"), "1 1");
    EXPECT_TRUE(HasSetting(PaneSettings(*session), "icanon"));
    EXPECT_EQ(session->Capture().find("Пpедставьтесь"), std::string::npos) << session->Capture();
}

// Stopped from outside and sent on in the background (kill -TSTP, bg), the
// program stops again quietly instead of drawing over the shell; fg gives
// it the terminal and its screen back.
TEST_F(HostileEnding, ContinuedInTheBackgroundStopsAgainQuietly) {
    const auto session = JobShell(dir_);
    session->Type("sh -c 'echo $$ > pid; exec " + std::string(PUNDARVELL_BINARY) + " -s -h'");
    session->SendKeys("Enter");
    ASSERT_TRUE(session->WaitFor("Пpедставьтесь")) << session->Capture();
    const int pid = std::stoi(dir_.ReadFile("pid"));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(session->WaitFor("Stopped")) << session->Capture();
    session->Type("clear; bg");
    session->SendKeys("Enter");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(WaitForState(pid, 'T', 3s)) << "state " << ProcessState(pid);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(session->Format("#{wrap_flag}"), "1") << "autowrap switched off";
    EXPECT_EQ(session->Capture().find("Пpедставьтесь"), std::string::npos)
        << "drew over the shell\n"
        << session->Capture();

    session->Type("fg");
    session->SendKeys("Enter");
    EXPECT_TRUE(session->WaitFor("Пpедставьтесь")) << session->Capture();
    EXPECT_EQ(session->Format("#{wrap_flag}"), "0");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(WaitUntilGone(pid, 3s));
    EXPECT_EQ(session->Format("#{cursor_flag} #{wrap_flag}"), "1 1");
}

}  // namespace
