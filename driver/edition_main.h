#pragma once
// The part of each edition's main that is the same everywhere: --help and
// --version answered before a device is asked for, then the run on the
// edition's device, and the endings that come before the run has a screen
// or after it has handed it back, each turned into its exit code.

#include <cstdio>
#include <new>

#include "console/command_line.h"
#include "console/endings.h"
#include "driver/inquiry.h"

// Without allocating: there may be no room even for the report's text.
inline void ReportHeapOverflow() {
    std::fprintf(stderr, "Runtime error %03d at %s.\n", kHeapOverflow, kHeapPlace);
}

// make_command_line() gives the run's CommandLine; answer(cp866_text)
// writes the answer to --help or --version (with the edition's notes) and
// gives the exit code; run(command_line) makes the device, runs the program
// on it and gives the exit code. Refusal is what the device throws where it
// is given no terminal or console: one line on standard error, exit code 1.
template <typename Refusal, typename MakeCommandLine, typename Answer, typename Run>
int RunEdition(MakeCommandLine make_command_line, const UsageNotes& notes, Answer answer, Run run) {
    try {
        const CommandLine command_line = make_command_line();
        if (const auto text = InquiryAnswer(command_line, notes)) {
            return answer(*text);
        }
        return run(command_line);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "pundarvell: %s\n", refusal.what());
        return 1;
    } catch (const TerminatedBySignal& signal) {
        // Ended in the background before the run began: nothing was drawn.
        return 128 + signal.signal_number;
    } catch (const BreakRequested&) {
        return 255;
    } catch (const std::bad_alloc&) {
        // Before the screen was taken, or while the last one was shown: the
        // device has handed the terminal back by now.
        ReportHeapOverflow();
        return kHeapOverflow;
    }
}
