#pragma once
// The explain command's two outputs, in UTF-8: a reading of every token of a
// result file, and the code as a Geek Code block for a signature. Both are
// written as they are made, so their size follows the input's.

#include <ostream>

#include "driver/catalogue.h"
#include "result_text.h"

// Writes the header lines, then each code line with the reading of its
// tokens, as it goes; false when some token matches no category.
bool ExplainResult(const ResultText& result, const Catalogue& catalogue, std::ostream& out);

// The BEGIN line, "Version: 3.12", the code lines that hold anything (with
// the blank behind "GC:" removed), and the END line.
void WriteGeekCodeBlock(const ResultText& result, std::ostream& out);
