#pragma once
// A detached tmux session on a private server, with one pane of an exact
// size, for tests of the real binary in a real terminal.

#include <chrono>
#include <string>

class TmuxSession {
public:
    // Whether a tmux binary can be run at all.
    static bool Available();

    // Runs `command` through the shell in `directory`, in a pane of the
    // given size, under TERM `term`, without the COLORTERM and MLTERM of the
    // tests' own environment (the command may set them).
    TmuxSession(const std::string& command, const std::string& directory, int columns, int rows,
                const std::string& term = "xterm-256color");
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    // Ends the private server and everything in it.
    ~TmuxSession();

    // Keys by tmux's names ("Enter", "Escape", "C-c").
    void SendKeys(const std::string& keys) const;
    // Text typed as it is (UTF-8).
    void Type(const std::string& text) const;
    // Raw bytes as the terminal would send them, whatever they are.
    void SendBytes(const std::string& bytes) const;
    void Resize(int columns, int rows) const;
    // Closes the pane as closing a terminal window would: the program's
    // terminal hangs up. The server stays.
    void KillPane() const;

    // The pane's rows as text, or with the SGR codes of what they show.
    std::string Capture() const;
    std::string CaptureWithColours() const;
    // Every cell of the pane with its SGR codes, the blanks that end a row
    // kept (capture-pane -p -e -N), after the last rows scrolled off its top.
    std::string CaptureCells(int history_rows = 0) const;
    // A format of tmux's own, such as "#{cursor_flag}", expanded for the pane.
    std::string Format(const std::string& format) const;
    // From now on appends everything the pane's program writes to `path`.
    void RecordOutput(const std::string& path) const;
    // One row of the plain capture, counted from 1.
    std::string Row(int row) const;
    // Polls the plain capture until it contains the text.
    bool WaitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    std::string Run(const std::string& arguments) const;

    std::string socket_;
};

// The text quoted for the shell.
std::string ShellQuoted(const std::string& text);
