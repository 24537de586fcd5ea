#pragma once
// What the program changes in the console and hands back at every ending:
// the input and output modes, the output code page, the cursor's size and
// visibility, and the text attribute.

#include <windows.h>

#include <optional>
#include <string>

struct ConsoleState {
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT output_code_page = 0;
    CONSOLE_CURSOR_INFO cursor{};
    WORD attribute = 0;

    // The state of the console behind the handles; nothing when either is
    // not a console (redirected to a file or a pipe).
    static std::optional<ConsoleState> Of(HANDLE input, HANDLE output);
    // Sets everything back as it was read.
    void Apply(HANDLE input, HANDLE output) const;
    // One line for comparisons: "in=... out=... cp=... cursor=SIZE,VISIBLE attr=...".
    std::string Describe() const;
};
