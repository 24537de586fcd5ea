#include "console/command_line.h"

#include "console/cp866.h"

CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        Split(argv[i]);
    }
}

CommandLine::CommandLine(std::vector<std::string> utf8_words) {
    for (const auto& word : utf8_words) {
        Split(word);
    }
}

// A DOS command tail is one text split at blanks and control characters, so
// an argument holding a blank gives two words here as well.
void CommandLine::Split(const std::string& utf8_text) {
    std::string word;
    for (const char c : utf8_text) {
        if (static_cast<unsigned char>(c) <= ' ') {
            AddWord(word);
            word.clear();
        } else {
            word += c;
        }
    }
    AddWord(word);
}

void CommandLine::AddWord(const std::string& utf8_word) {
    if (utf8_word.empty()) {
        return;
    }
    bool lost = false;
    words_.push_back(cp866::FromUtf8(utf8_word, &lost));
    lossy_.push_back(lost);
}

std::string CommandLine::Word(int index) const {
    return index >= 1 && index <= WordCount() ? words_[static_cast<std::size_t>(index - 1)]
                                              : std::string();
}

bool CommandLine::WordLostCharacters(int index) const {
    return index >= 1 && index <= WordCount() && lossy_[static_cast<std::size_t>(index - 1)];
}
