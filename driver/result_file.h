#pragma once
// The code lines and the result file: its header, the finishing of long
// lines at each step's start, and the end of a run.

#include "driver/run_state.h"

inline constexpr std::size_t kWrapLength = 65;

// The three header lines: title, creation date, author.
void WriteHeader(RunState& state);
// Redraws the status line, finishes a code line longer than 65 characters
// (unless the previous step's category is 40 to 45) and shows the code.
void BeginStep(RunState& state);
// Writes the last code line and the closing line, closes both files, shows
// the written file, waits for Enter and leaves. Never returns.
[[noreturn]] void FinishRun(RunState& state);
