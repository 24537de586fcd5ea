#pragma once
// UTF-8 text as a JSON string for the page's JavaScript: quotes, backslashes
// and every control character escaped, so that any text, a pasted one too,
// reads back with JSON.parse.

#include <string>
#include <string_view>

std::string JsonString(std::string_view utf8);
