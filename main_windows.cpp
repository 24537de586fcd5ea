// The Windows edition's main: options in, exit code out; the only place
// that picks the Windows console and the only place that ends the process.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/console.h"
#include "driver/inquiry.h"
#include "driver/startup.h"
#include "windows/wide_text.h"
#include "windows/windows_console_device.h"

namespace {

// The words of the command line as typed, in UTF-8, without the program's
// name: the C runtime's argv would come in the ANSI code page instead.
std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.push_back(Utf8FromWide(reinterpret_cast<const char16_t*>(words[i])));
    }
    LocalFree(words);
    return arguments;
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

}  // namespace

int main() {
    const CommandLine command_line(Arguments());
    if (const auto answer = InquiryAnswer(command_line)) {
        return Answer(*answer);
    }
    try {
        WindowsConsoleDevice device;
        Console console(device);
        return RunToExitCode(command_line, console);
    } catch (const NotAConsole& refusal) {
        std::fprintf(stderr, "pundarvell: %s\n", refusal.what());
        return 1;
    }
}
