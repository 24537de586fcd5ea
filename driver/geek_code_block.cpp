/*
 * Frames the code lines of a result for pasting.
 */
#include "driver/geek_code_block.h"

#include "console/cp866.h"

std::string GeekCodeBlock(const ResultText& result) {
    std::string block = "-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12\n";
    for (std::string_view line : result.code_lines) {
        if (line.starts_with(' ')) {
            line.remove_prefix(1);
        }
        // Tested after the blank is removed, so a lone blank adds no row.
        if (!line.empty()) {
            block += cp866::ToUtf8(line) + "\n";
        }
    }
    return block + "------END GEEK CODE BLOCK------\n";
}
