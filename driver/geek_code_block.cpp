#include "driver/geek_code_block.h"

#include "console/cp866.h"

void WriteGeekCodeBlock(const ResultText& result, std::ostream& out) {
    out << "-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12\n";
    for (std::string_view line : result.code_lines) {
        if (line.starts_with(' ')) {
            line.remove_prefix(1);
        }
        if (!line.empty()) {
            out << cp866::ToUtf8(line) << "\n";
        }
    }
    out << "------END GEEK CODE BLOCK------\n";
}
