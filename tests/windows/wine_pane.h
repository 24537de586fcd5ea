#pragma once
// The Windows edition under wine in a tmux pane of its own. The console
// probe runs the program in wine's console and reports that console's state
// before and after the run; the shell then writes "rc=N" where the program
// left the cursor, as a prompt would, and waits, so that the pane keeps
// what the program left.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

// The variables before a wine command: wine's own messages stay out of the
// pane, and a fresh prefix asks for no Mono or Gecko.
std::string WineEnvironment();

struct WineOptions {
    std::string arguments = "-s -h";  // as the shell reads them
    int columns = 80;
    int rows = 25;
    bool record_output = false;  // keep every byte the pane is sent
    bool can_enlarge = false;    // the probe waits to set the console to 80x25
    // The folder the program runs in, when not the pane's own: the pane's
    // script, report and exit code stay in the pane's folder.
    std::string folder = "";
    // The cross build's program to run: pundarvell-vt.exe takes the VT path.
    std::string program = "pundarvell.exe";
    bool watch_modes = false;  // the probe reports the output modes of the run
    // pundarvell.exe started by wine itself, without the probe, so that the
    // console is the program's own (as a double click gives it); there is
    // no report of the console then.
    bool own_console = false;
};

class WineProgramInPane {
public:
    // Empty when wine, tmux and the cross-built programs are all here; else
    // what is missing, for the test's skip message.
    static std::string Missing();

    // Runs pundarvell.exe in `dir` (or options.folder), which the test has
    // filled.
    WineProgramInPane(const TempDir& dir, const WineOptions& options = {});

    const TmuxSession& Session() const { return *session_; }
    // The exit code, once the program has ended within the timeout.
    std::optional<int> WaitForExit(
        std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // The console's state (modes, code page, cursor, attribute) as the
    // probe saw it before the program and after it.
    std::string ConsoleBefore() const { return ReportLine("before "); }
    std::string ConsoleAfter() const { return ReportLine("after "); }
    // The console's output modes while the program ran, in the order seen
    // (watch_modes).
    std::vector<unsigned> OutputModesDuring() const;
    // Enlarges the pane to 80x25 and has the probe set the console to the
    // same (can_enlarge): wine does not pass the pane's new size on itself.
    void Enlarge() const;
    // Everything written to the pane since the start (record_output).
    std::string Output() const { return dir_.ReadFile("output"); }

private:
    std::string ReportLine(const std::string& label) const;

    const TempDir& dir_;
    std::unique_ptr<TmuxSession> session_;
};
