#pragma once
// The written code as a Geek Code block for a signature, in UTF-8: what the
// catalogue tool's explain --block prints and the web page offers to copy.

#include <string>

#include "driver/result_text.h"

// The BEGIN line, "Version: 3.12", the code lines that hold anything (with
// the blank behind "GC:" removed), and the END line.
std::string GeekCodeBlock(const ResultText& result);
