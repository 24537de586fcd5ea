#pragma once
// The ways a run ends, as exceptions: only RunToExitCode (driver/startup.h),
// at the top of a run, turns them into an exit code.

#include <string>

// The program chooses to end (EndProgram): the exit code is the given one.
struct ProgramEnd {
    int exit_code;
};

// An unchecked file failure, reported as "Runtime error NNN at PLACE.".
struct RuntimeFault {
    int error_number;
    std::string place;
};

// Memory ran out (std::bad_alloc anywhere in a run) is reported as a
// runtime fault too: Turbo Pascal's heap overflow, at the heap.
inline constexpr int kHeapOverflow = 203;
inline constexpr const char* kHeapPlace = "heap";

// Ctrl-Break at a key read (Ctrl-C at the terminal): "^C" and exit code 255.
struct BreakRequested {};

// A signal from outside (SIGTERM, SIGHUP) ended the run: exit code 128 + signal.
struct TerminatedBySignal {
    int signal_number;
};

// The hangup's number on every system, so that a closed console window ends
// the Windows edition as a closed terminal ends the terminal's (129).
inline constexpr int kHangupSignal = 1;

[[noreturn]] inline void EndProgram(int exit_code) {
    throw ProgramEnd{exit_code};
}
