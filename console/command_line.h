#pragma once
// The command line as words, split at blanks and control characters, in
// CP866 as every other text of the program.

#include <string>
#include <vector>

class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(std::vector<std::string> utf8_words);

    int WordCount() const { return static_cast<int>(words_.size()); }
    // Word i, counted from 1; empty past the count.
    std::string Word(int index) const;
    // Whether word i lost characters that code page 866 lacks.
    bool WordLostCharacters(int index) const;

private:
    void Split(const std::string& utf8_text);
    void AddWord(const std::string& utf8_word);
    std::vector<std::string> words_;
    std::vector<bool> lossy_;
};
