/*
 * Forks a child on a new pseudo-terminal, runs the program there and keeps the master end for the
 * test to read and write. Output is taken only while a read method or Wait runs; between calls it
 * stays in the kernel's buffer. Wait reaps the child and must come after any Signal.
 */
#include "program_in_pty.h"

#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

ProgramInPty::ProgramInPty(const TempDir& dir, const std::string& term,
                           const std::vector<std::pair<std::string, std::string>>& environment) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (child_ == 0) {
        setenv("TERM", term.c_str(), 1);
        unsetenv("COLORTERM");
        unsetenv("MLTERM");
        // Set last, so that a test can put back COLORTERM or MLTERM, or replace TERM; being after
        // the fork, none of it reaches the test's own environment.
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (chdir(dir.Path().c_str()) == 0) {
            execl(PUNDARVELL_BINARY, "pundarvell", "-s", "-h", static_cast<char*>(nullptr));
        }
        // Reached only if chdir or execl failed; _exit skips the exit handlers and stdio buffers
        // copied from the test process.
        _exit(127);
    }
}

ProgramInPty::~ProgramInPty() {
    // Wait leaves -1 here, which kill would take as every process it may signal.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
}

std::string ProgramInPty::ReadFor(std::chrono::milliseconds how_long) const {
    std::string output;
    const auto until = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < until) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(master_, &readable);
        // Made anew each round, since select may change it; 10 ms bounds how far a silent program
        // overruns the deadline.
        timeval tick{0, 10000};
        if (select(master_ + 1, &readable, nullptr, nullptr, &tick) > 0) {
            char bytes[4096];
            const ssize_t count = read(master_, bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            output.append(bytes, static_cast<std::size_t>(count));
        }
    }
    return output;
}

std::string ProgramInPty::ReadUntil(std::string_view text,
                                    std::chrono::milliseconds timeout) const {
    std::string output;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
        // Searching the whole output finds a text split between two reads; what follows the text
        // may be returned too.
        output += ReadFor(std::chrono::milliseconds(20));
    }
    return output;
}

void ProgramInPty::Type(std::string_view bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("typing at the pty failed");
    }
}

void ProgramInPty::Signal(int signal_number) const {
    kill(child_, signal_number);
}

unsigned ProgramInPty::OutputFlags() const {
    termios settings{};
    if (tcgetattr(master_, &settings) != 0) {
        throw std::runtime_error("tcgetattr on the pty failed");
    }
    return settings.c_oflag;
}

int ProgramInPty::Wait() {
    int status = 0;
    // Drained first, since a program blocked on a full terminal buffer could not exit.
    ReadFor(std::chrono::milliseconds(200));
    waitpid(child_, &status, 0);
    child_ = -1;
    return status;
}
