/*
 * Turns UTF-8 arguments into words of CP866 bytes. Both constructors pass each argument to Split,
 * which hands the pieces to AddWord for conversion and storage; the queries then look words up by
 * an index from 1. Each word keeps a flag per character beside its bytes, so that a typed "?" can
 * be told from a replaced one.
 */
#include "console/command_line.h"

#include <utility>

#include "console/cp866.h"

CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        Split(argv[i]);
    }
}

CommandLine::CommandLine(const std::vector<std::string>& utf8_words) {
    for (const auto& word : utf8_words) {
        Split(word);
    }
}

// A DOS command tail is one text split at blanks and control characters, so
// an argument holding a blank gives two words here as well.
void CommandLine::Split(const std::string& utf8_text) {
    std::string word;
    for (const char c : utf8_text) {
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed and would split words.
        if (static_cast<unsigned char>(c) <= ' ') {
            AddWord(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it: "a b" adds "a" in the loop and "b" here.
    AddWord(word);
}

void CommandLine::AddWord(const std::string& utf8_word) {
    if (utf8_word.empty()) {
        return;
    }
    Text word;
    std::size_t pos = 0;
    while (pos < utf8_word.size()) {
        const int byte = cp866::FromCodePoint(cp866::DecodeUtf8(utf8_word, pos));
        word.cp866 += byte < 0 ? kLostCharacter : static_cast<char>(byte);
        word.lost.push_back(byte < 0);
    }
    words_.push_back(std::move(word));
}

std::string CommandLine::Word(int index) const {
    return index >= 1 && index <= WordCount() ? words_[static_cast<std::size_t>(index - 1)].cp866
                                              : std::string();
}

bool CommandLine::WordLostCharacters(int index, std::size_t first, std::size_t last) const {
    if (index < 1 || index > WordCount() || first < 1) {
        return false;
    }
    const std::vector<bool>& lost = words_[static_cast<std::size_t>(index - 1)].lost;
    for (std::size_t i = first - 1; i < last && i < lost.size(); ++i) {
        if (lost[i]) {
            return true;
        }
    }
    return false;
}
