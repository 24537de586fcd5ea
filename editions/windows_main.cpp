// The Windows edition's main: options in, exit code out; the only place
// that picks the Windows console and the only place that ends the process.

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/console.h"
#include "driver/edition_main.h"
#include "driver/startup.h"
#include "windows/wide_text.h"
#include "windows/windows_console_device.h"

namespace {

// pundarvell-vt.exe, the tests' build of this edition, takes the VT path
// under wine too (PUNDARVELL_VT_OUTPUT); the shipped program chooses.
#ifdef PUNDARVELL_VT_OUTPUT
constexpr OutputPath kOutputPath = OutputPath::kVt;
#else
constexpr OutputPath kOutputPath = OutputPath::kChosen;
#endif

// The command line after the program's name, as typed, in UTF-8: what DOS
// gave a program as its command tail, which CommandLine splits at blanks
// (quotes are no part of it). The C runtime's argv would come in the ANSI
// code page instead.
std::vector<std::string> CommandTail() {
    std::u16string_view line(reinterpret_cast<const char16_t*>(GetCommandLineW()));
    const bool quoted = line.starts_with(u'"');
    const std::size_t name_end = quoted ? line.find(u'"', 1) : line.find_first_of(u" \t");
    line.remove_prefix(name_end == std::u16string_view::npos ? line.size() : name_end + 1);
    return {Utf8FromWide(line)};
}

// --help and --version answer on standard output: in the console's own
// UTF-16, or as UTF-8 with CR LF where it is a file or a pipe.
int Answer(const std::string& cp866_text) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::u16string text = WideFromCp866(cp866_text, true);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(output, &mode)) {
        return WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr)
                   ? 0
                   : 1;
    }
    const std::string utf8 = Utf8FromWide(text);
    if (!WriteFile(output, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written != utf8.size()) {
        std::fprintf(stderr, "pundarvell: standard output cannot be written\n");
        return 1;
    }
    return 0;
}

// Whether the console is the program's own: a window opened for it alone
// (a double click, a shortcut), which closes the moment the program ends.
bool OwnConsole() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

// The run in the console. In a console of its own, a warning screen or the
// report of a runtime error waits for a key, as it stands, so that it can be
// read before the window goes; a break or a closed window ends the wait.
RunEnd RunInConsole(const CommandLine& command_line) {
    WindowsConsoleDevice device(kOutputPath);
    Console console(device);
    const RunEnd end = RunToEnd(command_line, console);
    if ((end.warning || end.runtime_error) && OwnConsole()) {
        try {
            console.GetKey();
        } catch (const BreakRequested&) {
        } catch (const TerminatedBySignal&) {
        }
    }
    return end;
}

}  // namespace

int main() {
    return RunEdition<NotAConsole>(
        [] { return CommandLine(CommandTail()); }, UsageNotes{.more = "README.txt"}, Answer,
        [](const CommandLine& command_line) { return RunInConsole(command_line).exit_code; });
}
