#pragma once
// The run from its start: options, files, catalogue, title screens, the
// user's name, and then the interview and its end.

#include <optional>
#include <string>

#include "console/command_line.h"
#include "console/endings.h"
#include "driver/run_state.h"

// Reads the options into ShowSplash, ShowIntro and ResultName.
void ReadOptions(const CommandLine& command_line, RunState& state);
// FailStart's kind: the warning screen it shows.
enum class FailKind {
    kNoCatalogue = 1,        // geek_in.dat is not there
    kResultNotCreated = 2,   // the result file cannot be created
    kResultIsCatalogue = 3,  // the result file would be geek_in.dat
};
// The program's end by a warning screen: exit code 0, and which one it was.
struct StartRefused : ProgramEnd {
    FailKind kind;
};
// Shows the warning screen of `kind` and ends the program with 0.
[[noreturn]] void FailStart(RunState& state, FailKind kind);
// The whole run; it ends only through one of the endings.
[[noreturn]] void RunProgram(const CommandLine& command_line, RunState& state);
// "Runtime error NNN at PLACE.", as the screen shows it at the end.
std::string RuntimeErrorReport(const RuntimeFault& fault);
// How a run ended, for what an edition does once its last screen is shown.
struct RunEnd {
    int exit_code = 0;
    std::optional<FailKind> warning = std::nullopt;  // the warning screen that ended the start
    bool runtime_error = false;                      // the report of a runtime error ended it
};
// Runs the program on the console and tells how it ended, writing what
// must survive (the runtime error report, "^C") on the screen.
RunEnd RunToEnd(const CommandLine& command_line, Console& console);
// The same, its exit code alone.
int RunToExitCode(const CommandLine& command_line, Console& console);
