// Runs a program in the console it runs in and reports the console's state
// (modes, output code page, cursor, attribute) before and after it, and its
// exit code, so that a test can tell whether the program handed the
// console back as it found it:
//
//     console-probe [--enlarge-when FILE] [--watch] REPORT.txt PROGRAM [ARGUMENT...]
//
// It reads the console itself (CONIN$, CONOUT$), and it lets Ctrl-C and
// Ctrl-Break pass by to the program, which decides what they do. With
// --enlarge-when, the console is set to 80x25 once FILE appears in the
// current folder, as a user enlarging the window would: wine does not pass
// a resized terminal on to its console, but it does report this change.
// With --watch, every output mode the console takes while the program runs
// is reported too ("during out=N"), in the order seen.

#include <windows.h>

#include <cstdio>
#include <string>

#include "windows/console_state.h"

namespace {

BOOL WINAPI LetThrough(DWORD) {
    return TRUE;
}

HANDLE OpenConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

std::string State() {
    const auto state = ConsoleState::Of(OpenConsole(L"CONIN$"), OpenConsole(L"CONOUT$"));
    return state ? state->Describe() : "no console";
}

// The console's output mode as it is now; the handle is closed again, as
// the watch asks many times.
DWORD OutputMode() {
    const HANDLE output = OpenConsole(L"CONOUT$");
    DWORD mode = 0;
    GetConsoleMode(output, &mode);
    CloseHandle(output);
    return mode;
}

// The command line from the program's name on, as it was typed, after the
// probe's own words.
std::wstring ProgramCommandLine(int probe_words) {
    const wchar_t* line = GetCommandLineW();
    for (int words = 0; words < probe_words; ++words) {
        const bool quoted = *line == L'"';
        line += quoted ? 1 : 0;
        while (*line != L'\0' && (quoted ? *line != L'"' : *line != L' ')) {
            ++line;
        }
        line += quoted && *line == L'"' ? 1 : 0;
        while (*line == L' ') {
            ++line;
        }
    }
    return line;
}

void Enlarge() {
    const HANDLE output = OpenConsole(L"CONOUT$");
    SetConsoleScreenBufferSize(output, COORD{80, 25});
    SMALL_RECT window{0, 0, 79, 24};
    SetConsoleWindowInfo(output, TRUE, &window);
    CloseHandle(output);
}

bool Exists(const char* name) {
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;  // the report's word
    const char* enlarge_when = nullptr;
    if (argc > first + 1 && std::string(argv[first]) == "--enlarge-when") {
        enlarge_when = argv[first + 1];
        first += 2;
    }
    const bool watch = argc > first && std::string(argv[first]) == "--watch";
    first += watch ? 1 : 0;
    if (argc < first + 2) {
        std::fprintf(stderr,
                     "usage: console-probe [--enlarge-when FILE] [--watch] REPORT.txt PROGRAM "
                     "[ARGUMENT...]\n");
        return 2;
    }
    SetConsoleCtrlHandler(LetThrough, TRUE);
    const std::string before = State();
    std::wstring command = ProgramCommandLine(first + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DWORD exit_code = 0;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "console-probe: the program cannot be started\n");
        return 2;
    }
    std::string during;
    DWORD last_mode = 0;
    for (bool enlarged = enlarge_when == nullptr;
         WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT;) {
        if (!enlarged && Exists(enlarge_when)) {
            Enlarge();
            enlarged = true;
        }
        const DWORD mode = watch ? OutputMode() : last_mode;
        if (mode != last_mode) {
            during += "during out=" + std::to_string(mode) + "\n";
            last_mode = mode;
        }
    }
    GetExitCodeProcess(process.hProcess, &exit_code);
    FILE* report = std::fopen(argv[first], "w");
    if (report == nullptr) {
        return 2;
    }
    std::fprintf(report, "before %s\n%safter %s\nexit %lu\n", before.c_str(), during.c_str(),
                 State().c_str(), exit_code);
    std::fclose(report);
    return static_cast<int>(exit_code);
}
