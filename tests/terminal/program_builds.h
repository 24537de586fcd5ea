#pragma once
// The builds of the program that the real-terminal runs start: the test
// build with its sanitizers, and the Release build that make run, the
// install and the Debian package ship (static libstdc++), which make test
// passes in.

#include <ostream>
#include <string>

struct ProgramBuild {
    const char* name;
    std::string program;
};

inline const ProgramBuild kProgramBuilds[] = {
    {"Sanitized", PUNDARVELL_BINARY},
    {"Release", std::string(PUNDARVELL_RELEASE_BUILD) + "/pundarvell"},
};

// Empty when `build`'s program is there to start, else why it is not.
std::string MissingProgram(const ProgramBuild& build);

void PrintTo(const ProgramBuild& build, std::ostream* out);
