#pragma once
// Where the code stands in a text as people paste it: a result file of this
// program, a Geek Code block as mail carries it (quoted, dash-escaped,
// quoted-printable, with typographic dashes, framed by dashes, asterisks or
// anything else), a signature with a labelled one-line code, or bare words.
// Every word of the text ends up once, either as a word of the code or
// among what was set aside; nothing is dropped without a word.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CodeLineFound {
    std::string text;                 // the line as the code's words stand on it, UTF-8
    std::vector<std::string> words;   // as written, trailing punctuation kept
    bool written_by_program = false;  // a "GC:" line of a result file
};

struct FoundCode {
    std::optional<std::string> version;  // "3.12", "3.1", as a Version line or a label says
    bool result_file = false;            // it has the "GC:" lines this program writes
    std::vector<std::string> header;     // a result file's lines before its code
    std::vector<CodeLineFound> lines;
    // Frames, labels, Version lines and words outside a block, in order.
    std::vector<std::string> skipped;
    // What the reader should know about the text itself (Russian).
    std::vector<std::string> notes;
    std::size_t unread = 0;  // the code's words past the most asked for, counted only
};

// The bytes may be UTF-8 or code page 866 (a result file is CP866). At
// most max_words words of the code are kept.
FoundCode FindCode(std::string_view bytes, std::size_t max_words = SIZE_MAX);
