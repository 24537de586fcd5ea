#pragma once
// The explain command's reading of every token of a result file, in UTF-8,
// written as it is made, so that its size follows the input's. (Its other
// output, the Geek Code block, is driver/geek_code_block.h's.)

#include <ostream>

#include "driver/catalogue.h"
#include "driver/result_text.h"

// Writes the header lines, then each code line with the reading of its
// tokens, as it goes; false when some token matches no category.
bool ExplainResult(const ResultText& result, const Catalogue& catalogue, std::ostream& out);
