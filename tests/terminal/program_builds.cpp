/*
 * Tells whether a build's program can be started, by its path and execute permission, and prints a
 * build by its name in test messages.
 */
#include "program_builds.h"

#include <unistd.h>

std::string MissingProgram(const ProgramBuild& build) {
    if (build.program.empty() || ::access(build.program.c_str(), X_OK) != 0) {
        return std::string("no ") + build.name + " program at '" + build.program +
               "' (the test build's PUNDARVELL_RELEASE_BUILD names it; make test gives it)";
    }
    return "";
}

void PrintTo(const ProgramBuild& build, std::ostream* out) {
    *out << build.name;
}
