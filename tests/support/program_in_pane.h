#pragma once
// The real binary in a tmux pane of its own. A shell runs it between two
// snapshots of the terminal's settings, writes "rc=N" where the program
// left the cursor, with no line end, as a shell's prompt would, and then
// waits, so that the pane keeps what the program left.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

struct PaneOptions {
    std::string program = PUNDARVELL_BINARY;
    std::string arguments = "-s -h";  // as the shell reads them
    std::string term = "xterm-256color";
    int columns = 80;
    int rows = 25;
    bool record_output = false;  // keep every byte the pane is sent
};

class ProgramInPane {
public:
    // Runs the program in `dir`, which the test has filled.
    ProgramInPane(const TempDir& dir, const PaneOptions& options = {});

    const TmuxSession& Session() const { return *session_; }
    // Waits until the program shows its name prompt: keys sent before
    // it took the terminal would meet the line discipline instead.
    bool WaitForNamePrompt() const;
    // The program's process id.
    int Pid() const;
    // The exit code, once the program has ended within the timeout.
    std::optional<int> WaitForExit(
        std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // The terminal's settings (stty -g) before the program and after it.
    std::string SettingsBefore() const { return dir_.ReadFile("before"); }
    std::string SettingsAfter() const { return dir_.ReadFile("after"); }
    // Everything written to the pane since the start (record_output).
    std::string Output() const { return dir_.ReadFile("output"); }

private:
    const TempDir& dir_;
    std::unique_ptr<TmuxSession> session_;
};
