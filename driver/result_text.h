#pragma once
// A result file as the program writes it (CP866, CR LF): the header lines
// before the code, and the code lines, each the text behind its "GC:".

#include <string>
#include <string_view>
#include <vector>

struct ResultText {
    std::vector<std::string> header;      // leading blanks removed
    std::vector<std::string> code_lines;  // the text behind "GC:", as written
};

// Lines end in CR LF or LF alone. Lines after the first code line that are
// not code lines (the closing line) are left out.
ResultText ReadResultText(std::string_view bytes);
