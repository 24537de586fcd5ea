#pragma once
// The command line as words, split at blanks and control characters, in
// CP866 as every other text of the program.

#include <cstddef>
#include <string>
#include <vector>

class CommandLine {
public:
    // A character that code page 866 lacks stands in a word as this, so
    // that the word keeps its length and a name can show what was lost.
    static constexpr char kLostCharacter = '?';

    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(const std::vector<std::string>& utf8_words);

    int WordCount() const { return static_cast<int>(words_.size()); }
    // Word i, counted from 1; empty past the count.
    std::string Word(int index) const;
    // Whether characters `first` to `last` of word i (counted from 1) hold
    // one that code page 866 lacks.
    bool WordLostCharacters(int index, std::size_t first, std::size_t last) const;

private:
    struct Text {
        std::string cp866;
        std::vector<bool> lost;  // per character: kLostCharacter stands for it
    };

    void Split(const std::string& utf8_text);
    void AddWord(const std::string& utf8_word);
    std::vector<Text> words_;
};
