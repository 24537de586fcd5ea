// Options in, exit code out: the only place that picks the real terminal and
// the only place that ends the process.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/local_date.h"
#include "driver/edition_main.h"
#include "driver/startup.h"
#include "terminal/installed_catalogue.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_device.h"

namespace {

// --help and --version answer on standard output, which may be a pipe
// (pundarvell --help | less): before the terminal is asked for.
int Answer(const std::string& cp866_text) {
    const std::string text = TerminalCharset::FromLocale().PlainText(cp866_text);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "pundarvell: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

// Whether the heap has room for the start. Under an address-space limit
// that leaves the C++ runtime no room for its own exceptions, the first
// allocation that fails could throw no bad_alloc (the runtime would abort
// instead): such a start is refused at once as out of heap, before the
// terminal is touched. Asked of malloc, which fails without throwing.
bool RoomToStart() {
    constexpr std::size_t kStartRoom = 64 * 1024;
    void* room = std::malloc(kStartRoom);
    std::free(room);
    return room != nullptr;
}

// After the warning that the folder holds no catalogue, once the terminal
// is the shell's again (the warning screen stays as it is): one line on
// standard error with the installed sample and how to copy it here.
void HintInstalledCatalogue() {
    const std::optional<std::string> copy = InstalledCatalogue();
    if (!copy) {
        return;
    }
    const TerminalCharset charset = TerminalCharset::FromLocale();
    const std::string line = charset.PlainText("pundarvell: образец каталога: "_cp866) + *copy +
                             charset.PlainText("; скопируйте его сюда: cp "_cp866) +
                             ShellWord(*copy) + " .\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The run on the terminal, which is handed back when it ends.
RunEnd RunOnTerminal(const CommandLine& command_line) {
    TerminalDevice device;
    Console console(device);
    return RunToEnd(command_line, console);
}

}  // namespace

// The program's own locale stays "C": only the terminal's charset comes
// from the environment, and TerminalCharset asks for just that, which spares
// the start-up the loading of every other locale category.
int main(int argc, char** argv) {
    if (!RoomToStart()) {
        ReportHeapOverflow();
        return kHeapOverflow;
    }
    return RunEdition<NotATerminal>([&] { return CommandLine(argc, argv); },
                                    UsageNotes{.catalogue_copy = InstalledCatalogue}, Answer,
                                    [](const CommandLine& command_line) {
                                        SettleTimeZone();
                                        const RunEnd end = RunOnTerminal(command_line);
                                        if (end.warning == FailKind::kNoCatalogue) {
                                            HintInstalledCatalogue();
                                        }
                                        return end.exit_code;
                                    });
}
