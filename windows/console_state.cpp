/*
 * Reads the console's settings into a value that can be written back or printed as text. Of()
 * gives a state only when all its checked queries succeed, so a partly filled one never reaches
 * Apply().
 */
#include "windows/console_state.h"

std::optional<ConsoleState> ConsoleState::Of(HANDLE input, HANDLE output) {
    ConsoleState state;
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (!GetConsoleMode(input, &state.input_mode) || !GetConsoleMode(output, &state.output_mode) ||
        !GetConsoleCursorInfo(output, &state.cursor) ||
        !GetConsoleScreenBufferInfo(output, &buffer)) {
        return std::nullopt;
    }
    state.output_code_page = GetConsoleOutputCP();
    state.attribute = buffer.wAttributes;
    return state;
}

void ConsoleState::Apply(HANDLE input, HANDLE output) const {
    // This colours later writes only; cells already on the screen keep their attributes.
    SetConsoleTextAttribute(output, attribute);
    SetConsoleCursorInfo(output, &cursor);
    SetConsoleMode(output, output_mode);
    SetConsoleMode(input, input_mode);
    // The output code page belongs to the console rather than to a handle, and is set only when it
    // differs.
    if (GetConsoleOutputCP() != output_code_page) {
        SetConsoleOutputCP(output_code_page);
    }
}

std::string ConsoleState::Describe() const {
    return "in=" + std::to_string(input_mode) + " out=" + std::to_string(output_mode) +
           " cp=" + std::to_string(output_code_page) + " cursor=" + std::to_string(cursor.dwSize) +
           "," + std::to_string(cursor.bVisible) + " attr=" + std::to_string(attribute);
}
