#pragma once
// A shell command line run to its end, with what it wrote on each stream.

#include <string>

struct CommandResult {
    int exit_code = -1;  // -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs `command` with sh in the current directory; its two streams are
// caught in a scratch folder of their own.
CommandResult RunShellCommand(const std::string& command);
