/*
 * Turns the text of a shot list into Shot records in one pass. Parse cuts the text into lines,
 * ParseLine picks a handler by the line's first word, and the handlers other than StartShot change
 * the last entry of shots_, so a "shot" line has to come before them. The running line number goes
 * into every error, and the first error ends the parse with an exception, so a caller gets either
 * the whole list or nothing.
 */
#include "tools/screenshot/shot_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "console/cp866.h"
#include "console/key_codes.h"

namespace {

constexpr int kMaxRepeat = 999;

struct NamedKey {
    std::string_view word;
    Key key;
};

// A zero code marks an extended key, known by its scan code alone; PressKey tests the code to
// choose between Extended and Char.
constexpr std::array<NamedKey, 8> kNamedKeys = {{
    {"enter", {keys::kEnter, 0}},
    {"space", {keys::kSpace, 0}},
    {"esc", {keys::kEsc, 0}},
    {"backspace", {keys::kBackspace, 0}},
    {"up", {0, scan::kUp}},
    {"down", {0, scan::kDown}},
    {"left", {0, scan::kLeft}},
    {"right", {0, scan::kRight}},
}};

// The words are views into the line, not copies, and none is ever empty. TextAfter and ParseLine
// depend on both.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // For a word that reaches the end of the line the search gives npos, which the minimum
        // turns into the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The rest of the line after the word and the one blank that ends it.
std::string_view TextAfter(std::string_view line, std::string_view word) {
    // The subtraction is valid only while the word is a view into this same line. For "type  ab"
    // the word ends at 4, the rest is two blanks and "ab", and one blank stays in the typed text.
    std::string_view rest = line.substr(static_cast<std::size_t>(word.end() - line.begin()));
    if (!rest.empty()) {
        rest.remove_prefix(1);
    }
    return rest;
}

// Built by appending: GCC 12 warns falsely about "'" + std::string(...).
std::string Quoted(std::string_view word) {
    std::string quoted = "'";
    quoted.append(word);
    quoted += '\'';
    return quoted;
}

bool IsShotName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

class Parser {
public:
    std::vector<Shot> Parse(std::string_view text) {
        // The test includes the text's size, so a last line without a line feed is read, and a
        // text that ends in one gives a further empty line, which ParseLine skips.
        for (std::size_t start = 0; start <= text.size(); ++line_) {
            std::size_t end = text.find('\n', start);
            end = end == std::string_view::npos ? text.size() : end;
            std::string_view line = text.substr(start, end - start);
            // Lines ended by CR LF would otherwise carry the CR into the text of "type".
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ParseLine(line);
            start = end + 1;
        }
        // Moving the list out empties the parser, which is fine for ParseShots, as it uses each
        // parser once.
        return std::move(shots_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ShotScriptError(line_, message);
    }

    void ParseLine(std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].front() == '#') {
            return;
        }
        const std::string_view command = words[0];
        if (command == "shot") {
            StartShot(words);
            return;
        }
        // The handlers below call shots_.back(), which needs at least one shot.
        if (shots_.empty()) {
            Fail(Quoted(command) + " before the first shot");
        }
        if (command == "options") {
            SetOptions(words);
        } else if (command == "type") {
            // Takes the raw line instead of the words, since splitting would lose the blanks.
            Type(TextAfter(line, command));
        } else {
            PressKey(words);
        }
    }

    void StartShot(const std::vector<std::string_view>& words) {
        if (words.size() != 2 || !IsShotName(words[1])) {
            Fail("a shot needs one name of letters, digits, '_' and '-'");
        }
        const bool taken = std::any_of(shots_.begin(), shots_.end(),
                                       [&](const Shot& shot) { return shot.name == words[1]; });
        if (taken) {
            Fail("a second shot named " + Quoted(words[1]));
        }
        shots_.push_back(Shot{std::string(words[1]), line_, {}, {}});
    }

    void SetOptions(const std::vector<std::string_view>& words) {
        Shot& shot = shots_.back();
        // Non-empty options are the only sign of an earlier "options" line; that works because a
        // line without words is refused below.
        if (!shot.options.empty()) {
            Fail("the shot's options are given twice");
        }
        if (words.size() < 2) {
            Fail("'options' needs at least one word");
        }
        shot.options.assign(words.begin() + 1, words.end());
    }

    // Everything after "type " is typed, inner and trailing blanks included.
    void Type(std::string_view text) {
        bool lost = false;
        // The converted copy serves the two checks only; the key script is given the UTF-8 text
        // itself.
        const std::string typed = cp866::FromUtf8(text, &lost);
        if (lost) {
            Fail("'type' text has characters that code page 866 lacks");
        }
        if (typed.empty()) {
            Fail("'type' needs text");
        }
        shots_.back().keys.Type(text);
    }

    void PressKey(const std::vector<std::string_view>& words) {
        const auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                        [&](const NamedKey& k) { return k.word == words[0]; });
        if (named == kNamedKeys.end()) {
            Fail("unknown word " + Quoted(words[0]));
        }
        const int times = words.size() > 1 ? Count(words) : 1;
        for (int i = 0; i < times; ++i) {
            if (named->key.code == 0) {
                shots_.back().keys.Extended(named->key.scan);
            } else {
                shots_.back().keys.Char(named->key.code);
            }
        }
    }

    // The whole word must be a number: "2x" stops before its end, "0" and "1000" fall outside the
    // range, and a value too big for an int comes back as an error.
    int Count(const std::vector<std::string_view>& words) const {
        int times = 0;
        const std::string_view text = words[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), times);
        if (words.size() > 2 || error != std::errc{} || end != text.data() + text.size() ||
            times < 1 || times > kMaxRepeat) {
            Fail(Quoted(words[0]) + " takes one count from 1 to " + std::to_string(kMaxRepeat));
        }
        return times;
    }

    int line_ = 1;
    std::vector<Shot> shots_;
};

}  // namespace

std::vector<Shot> ParseShots(std::string_view text) {
    return Parser().Parse(text);
}
