// pundarvell-catalogue: builds geek_in.dat from its readable source, dumps
// a record file back to source, checks a catalogue against what the
// interview expects of its slots, and reads a written code back.

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tool_commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The reason of a failed write is the last one set: output comes after
    // every file was read, and a failed stream writes nothing more.
    errno = 0;
    const int status = RunCatalogueTool(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "pundarvell-catalogue: cannot write the standard output"
                  << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string())
                  << "\n";
        return 1;
    }
    return status;
}
