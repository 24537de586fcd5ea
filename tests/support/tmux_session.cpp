/*
 * Drives a tmux server by running the tmux client through the shell, once or more per call, and
 * hands back what it prints. What acts on the session goes through Run, which adds the socket name
 * picked at construction. Run takes one shell string, so free text has to pass through ShellQuoted
 * first. Errors are discarded there, so a failed command shows only as empty output.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

// The process id keeps test processes running side by side apart, the counter the sessions within
// one process.
std::string UniqueSocketName() {
    static std::atomic<int> counter{0};
    return "pundarvell-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

// Nothing is special to the shell inside single quotes but the quote itself, so each one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool TmuxSession::Available() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& command, const std::string& directory, int columns,
                         int rows, const std::string& term)
    : socket_(UniqueSocketName()) {
    // TERM is set inside the pane's command because tmux puts its own value in the pane's
    // environment.
    Run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
        ShellQuoted(directory) + " " +
        ShellQuoted("TERM=" + term + "; export TERM; unset COLORTERM MLTERM; " + command));
}

TmuxSession::~TmuxSession() {
    Run("kill-server");
}

// Left unquoted so that spaces part the keys: "Up Enter" sends two.
void TmuxSession::SendKeys(const std::string& keys) const {
    Run("send-keys " + keys);
}

void TmuxSession::Type(const std::string& text) const {
    Run("send-keys -l " + ShellQuoted(text));
}

void TmuxSession::SendBytes(const std::string& bytes) const {
    std::string hex;
    for (const char c : bytes) {
        char pair[4];
        // Without the cast a negative char would print as eight digits; " 1b" and its terminator
        // just fill the buffer.
        std::snprintf(pair, sizeof pair, " %02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    Run("send-keys -H" + hex);
}

void TmuxSession::Resize(int columns, int rows) const {
    Run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::KillPane() const {
    // A window of its own keeps the session, and so the server, alive.
    Run("new-window -d 'exec sleep 600'");
    Run("kill-pane -t :0.0");
}

std::string TmuxSession::Capture() const {
    return Run("capture-pane -p");
}

std::string TmuxSession::CaptureWithColours() const {
    return Run("capture-pane -p -e");
}

std::string TmuxSession::CaptureCells(int history_rows) const {
    // 0 starts at the top visible row, 5 gives -5, five rows up in the history.
    return Run("capture-pane -p -e -N -S " + std::to_string(-history_rows));
}

std::string TmuxSession::Format(const std::string& format) const {
    std::string value = Run("display-message -p " + ShellQuoted(format));
    if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void TmuxSession::RecordOutput(const std::string& path) const {
    // Quoted twice, as two shells read it: the path for the one tmux starts, the whole for Run's.
    Run("pipe-pane -o " + ShellQuoted("cat >> " + ShellQuoted(path)));
}

std::string TmuxSession::Row(int row) const {
    std::istringstream lines(Capture());
    std::string line;
    while (row-- > 0 && std::getline(lines, line)) {
    }
    return line;
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The capture comes before the clock, so even a zero timeout looks once.
    while (Capture().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The private server reads no configuration, so the user's own cannot
// change what the pane shows.
std::string TmuxSession::Run(const std::string& arguments) const {
    const std::string command =
        "tmux -u -f /dev/null -L " + ShellQuoted(socket_) + " " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}
