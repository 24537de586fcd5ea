// Options in, exit code out: the only place that picks the real terminal and
// the only place that ends the process.

#include <clocale>
#include <cstdio>

#include "console/command_line.h"
#include "console/console.h"
#include "driver/startup.h"
#include "terminal/terminal_device.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        TerminalDevice device;
        Console console(device);
        return RunToExitCode(CommandLine(argc, argv), console);
    } catch (const NotATerminal& refusal) {
        std::fprintf(stderr, "pundarvell: %s\n", refusal.what());
        return 1;
    }
}
