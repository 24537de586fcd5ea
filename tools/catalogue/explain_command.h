#pragma once
// The explain command's reading of a code, in UTF-8: every token with what
// it means, line by line as the code stands, then what was set aside and
// what the reader noticed. (Its other outputs, the JSON and the Geek Code
// block, are driver/code_reading_json.h's and driver/geek_code_block.h's.)

#include <ostream>

#include "driver/code_reading.h"

// Writes a result file's header lines, then each code line with the
// reading of its tokens; false when some token has no reading (or there
// is none at all).
bool ExplainReading(const CodeReading& reading, std::ostream& out);
