#pragma once
// A whole run of the program on a scripted console, in the current folder.

#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/scripted_device.h"
#include "driver/startup.h"

struct RunOutcome {
    int exit_code = -1;             // -1 while the program still wants keys
    bool wanted_more_keys = false;  // the script ran out before the program ended
};

inline RunOutcome RunUntilEnd(Console& console, const std::vector<std::string>& words) {
    RunOutcome outcome;
    try {
        outcome.exit_code = RunToExitCode(CommandLine(words), console);
    } catch (const ScriptExhausted&) {
        outcome.wanted_more_keys = true;
    }
    return outcome;
}
