/*
 * Splits a result file's bytes into lines and sorts them into header and code by their prefix and
 * place.
 */
#include "driver/result_text.h"

namespace {

constexpr std::string_view kCodePrefix = "GC:";

std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        // Without a LF, end is npos and substr takes the rest, so an unended last line is kept.
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

}  // namespace

ResultText ReadResultText(std::string_view bytes) {
    ResultText result;
    for (std::string_view line : Lines(bytes)) {
        if (line.starts_with(kCodePrefix)) {
            result.code_lines.emplace_back(line.substr(kCodePrefix.size()));
        } else if (result.code_lines.empty()) {
            const std::size_t text = line.find_first_not_of(' ');
            // A blank header line stays as an empty string, so the lines after it keep their
            // positions.
            result.header.emplace_back(text == std::string_view::npos ? "" : line.substr(text));
        }
    }
    return result;
}
