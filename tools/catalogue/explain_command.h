#pragma once
// The explain command's two outputs, in UTF-8: a reading of every token of a
// result file, and the code as a Geek Code block for a signature.

#include <string>

#include "driver/catalogue.h"
#include "result_text.h"

struct Explanation {
    std::string text;
    bool all_known = true;  // false when some token matches no category
};

Explanation ExplainResult(const ResultText& result, const Catalogue& catalogue);

// The BEGIN line, "Version: 3.12", the code lines that hold anything (with
// the blank behind "GC:" removed), and the END line.
std::string GeekCodeBlock(const ResultText& result);
