#pragma once
// The real binary in a bare pseudo-terminal of 80x25: every byte it sends
// reaches the test as the terminal would receive it, with nothing between.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

class ProgramInPty {
public:
    // Starts the program with -s -h in `dir`, which the test has filled,
    // with these variables set besides TERM; COLORTERM and MLTERM, which
    // change what it sends, only where given.
    explicit ProgramInPty(const TempDir& dir, const std::string& term = "xterm-256color",
                          const std::vector<std::pair<std::string, std::string>>& environment = {});
    ProgramInPty(const ProgramInPty&) = delete;
    ProgramInPty& operator=(const ProgramInPty&) = delete;
    // Ends the program (SIGTERM, then SIGKILL) if it still runs.
    ~ProgramInPty();

    // Everything the program wrote within `how_long`.
    std::string ReadFor(std::chrono::milliseconds how_long) const;
    // Everything the program wrote until `text` appeared (or the timeout).
    std::string ReadUntil(std::string_view text,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
    // Bytes typed at the terminal, in one write.
    void Type(std::string_view bytes) const;
    void Signal(int signal_number) const;
    // The terminal's output flags (termios c_oflag) as they are now.
    unsigned OutputFlags() const;
    // The wait status once the program ended, reading its last output away.
    int Wait();

private:
    int master_ = -1;
    pid_t child_ = -1;
};
