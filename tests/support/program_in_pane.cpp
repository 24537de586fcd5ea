/*
 * Starts the program in a tmux pane through two shell scripts and follows it through small files
 * in the test's folder. The scripts write "pid" and "rc", and the methods here poll for them.
 */
#include "support/program_in_pane.h"

#include <thread>

namespace {

// Polls for a file that a script writes whole (through a rename).
std::optional<std::string> WaitForFile(const TempDir& dir, const std::string& name,
                                       std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!dir.Exists(name)) {
        // Checked only while the file is missing, so even a zero timeout looks once.
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return dir.ReadFile(name);
}

}  // namespace

// The script waits for "go", so that recording starts before the program
// writes its first byte.
ProgramInPane::ProgramInPane(const TempDir& dir, const PaneOptions& options) : dir_(dir) {
    // The shell records its own process id and then becomes the program through exec, which keeps
    // that id. Writing to pid.new and renaming means a reader never sees a half-written number.
    dir.WriteFile("program.sh", "echo $$ > pid.new && mv pid.new pid\nexec " +
                                    ShellQuoted(options.program) + " " + options.arguments + "\n");
    dir.WriteFile("run.sh",
                  "while [ ! -e go ]; do sleep 0.01; done\n"
                  "stty -g > before\nsh ./program.sh\nrc=$?\nstty -g > after\n"
                  "printf 'rc=%s' $rc\necho $rc > rc.new && mv rc.new rc\nexec sleep 600\n");
    session_ = std::make_unique<TmuxSession>("sh ./run.sh", dir.Path().string(), options.columns,
                                             options.rows, options.term);
    if (options.record_output) {
        session_->RecordOutput((dir.Path() / "output").string());
    }
    dir.WriteFile("go", "");
}

bool ProgramInPane::WaitForNamePrompt() const {
    return session_->WaitFor("Пpедставьтесь");
}

int ProgramInPane::Pid() const {
    const auto pid = WaitForFile(dir_, "pid", std::chrono::seconds(10));
    // Gives -1 when no id appears within ten seconds.
    return pid ? std::stoi(*pid) : -1;
}

std::optional<int> ProgramInPane::WaitForExit(std::chrono::milliseconds timeout) const {
    const auto rc = WaitForFile(dir_, "rc", timeout);
    if (!rc) {
        return std::nullopt;
    }
    return std::stoi(*rc);
}
