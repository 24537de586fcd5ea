#pragma once
// A code's reading as one JSON document, for scripts, tests and the page:
//
//   {"version": "3.12" | "3.1" | null,
//    "result_file": true | false,
//    "tokens": [{"word", "known", "source", "category", "rating", "prefix",
//                "marks", "wants", "range", "flavours", "fields", "meaning",
//                "lines": [[level, text], ...], "line"}],
//    "skipped": [...], "notes": [...], "unread": N}
//
// "source" is "3.12" or "catalogue" ("" for an unknown token); "wants" and
// "range" are null where the token has none; "lines" is the reading as it
// is shown, "meaning" the same joined into one text; "line" the index of
// the token's line among the code's lines; "unread" how many words past
// the most asked for were counted without a reading.

#include <string>

#include "driver/code_reading.h"

std::string ReadingJson(const CodeReading& reading);
