// Texts handed to the page as JSON strings: whatever a pasted code holds
// (quotes, backslashes, line breaks, control characters) reads back.

#include <gtest/gtest.h>

#include "console/json_text.h"

namespace {

TEST(JsonText, EveryCharacterReadsBackInJavaScript) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"d+* Одежда", "\"d+* Одежда\""},
        {"\"\\", "\"\\\"\\\\\""},
        {"a\nb", "\"a\\nb\""},
        {std::string("\x01\t\x1f\x7f", 4), "\"\\u0001\\u0009\\u001f\\u007f\""},
        {std::string("\0", 1), "\"\\u0000\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json) << text;
    }
}

}  // namespace
