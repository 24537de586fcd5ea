/*
 * Takes one word apart from left to right without judging whether its rating exists on any ladder.
 * ParseGeekToken drops sentence punctuation and a prefix, splits a G token into type fields, and
 * otherwise finds the category by its letters, then peels off flavours, rating and tail in that
 * order. The helpers return views of the front of the remaining text, and the caller removes what
 * was taken before the next step. The pieces are copied into the token's strings, so a finished
 * GeekToken does not depend on the word's buffer. Text that fits nowhere ends in `rest`, which the
 * reader of the token must check first.
 */
#include "driver/geek_code_grammar.h"

#include <algorithm>
#include <array>

#include "driver/geek_code_ladders.h"

namespace {

constexpr std::string_view kPrefixes = "!?@";
constexpr std::string_view kSigns = "+-";
// The colon counts as a sign only in a shape's wish, where ">" may be followed by both halves, as
// in "s:++>:".
constexpr std::string_view kShapeSigns = "+-:";

// The 3.12 letters longest first, so that PGP is not read as P and GP.
std::vector<std::string_view> LettersLongestFirst() {
    std::vector<std::string_view> letters;
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        letters.push_back(ladder.letters);
    }
    std::stable_sort(letters.begin(), letters.end(),
                     [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    return letters;
}

std::string_view CategoryAt(std::string_view word) {
    // Sorted once, on the first call; the views refer to the letters of the ladder table and copy
    // no text.
    static const std::vector<std::string_view> letters = LettersLongestFirst();
    for (const std::string_view candidate : letters) {
        if (word.starts_with(candidate)) {
            return candidate;
        }
    }
    return {};
}

// The longest run at the start of text made of these characters.
std::string_view RunOf(std::string_view text, std::string_view characters) {
    // When the whole text belongs to the run, the search returns npos and min turns it into the
    // full length. An empty set of characters gives an empty run, which is how a ladder without
    // flavours takes nothing.
    return text.substr(0, std::min(text.find_first_not_of(characters), text.size()));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A rating of one kind of sign: "+++" or "--"; a mixed run leaves the
// rest for the caller to refuse.
std::string_view SignsAt(std::string_view text) {
    if (text.empty() || kSigns.find(text.front()) == std::string_view::npos) {
        return {};
    }
    // The first sign is itself the set of allowed characters: "++-" gives "++", and ReadTail then
    // puts the "-" into `rest`.
    return RunOf(text, text.substr(0, 1));
}

std::string_view MarksAt(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && IsMarkSign(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

// The marks, ">" and parentheses after a rating, in any order. The marks
// after ">" are the wish's own: C++>$ would like to do it for a living.
void ReadTail(std::string_view text, bool shape, GeekToken& token) {
    // Each pass either shortens the text or returns, so the loop ends. Marks from several places
    // collect in one string: "$(+++)@" gives marks "$@" and range "+++". A second ">" or a second
    // "(" is not taken and goes to `rest` with all that follows it.
    while (!text.empty()) {
        const std::string_view marks = MarksAt(text);
        if (!marks.empty()) {
            token.marks += marks;
            text.remove_prefix(marks.size());
        } else if (text.front() == '>' && !token.wants) {
            // A mixed run is kept whole here, unlike in SignsAt, so a wish of "+-" reaches the
            // reader as written. For ">++$" the signs are "++" and the wish's marks "$", and four
            // characters are removed.
            const std::string_view signs = RunOf(text.substr(1), shape ? kShapeSigns : kSigns);
            const std::string_view wish_marks = MarksAt(text.substr(1 + signs.size()));
            token.wants = std::string(signs) + std::string(wish_marks);
            text.remove_prefix(1 + signs.size() + wish_marks.size());
        } else if (text.front() == '(' && !token.range &&
                   text.find(')') != std::string_view::npos) {
            const std::size_t close = text.find(')');
            // "()" sets an empty range, which is not the same as no range at all; a "(" that is
            // never closed does not get here and falls to `rest`.
            token.range = std::string(text.substr(1, close - 1));
            text.remove_prefix(close + 1);
        } else {
            token.rest = std::string(text);
            return;
        }
    }
}

// Height and weight, each with its own signs and marks, either half empty:
// "s++:-", "s:++", "s+@:-", "s:++>:".
void ReadShape(std::string_view text, GeekToken& token) {
    // With "+@:-" the height is "+", the mark "@" is set aside, and the rating is put together as
    // "+:-". Without a colon the rating holds the height's signs alone, and that is how the reader
    // can tell that a half was left out.
    const std::string_view height = SignsAt(text);
    text.remove_prefix(height.size());
    const std::string_view height_marks = MarksAt(text);
    token.marks += height_marks;
    text.remove_prefix(height_marks.size());
    token.rating = std::string(height);
    if (text.starts_with(':')) {
        const std::string_view weight = SignsAt(text.substr(1));
        token.rating += ':';
        token.rating += weight;
        text.remove_prefix(1 + weight.size());
    }
    ReadTail(text, true, token);
}

std::string_view NumberAt(std::string_view text) {
    // A sign counts only with a digit after it: "-29" is taken whole, while "-" gives nothing, so
    // that "a-" can still be read as a rung.
    const std::size_t sign = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    std::size_t end = sign;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end > sign ? text.substr(0, end) : std::string_view{};
}

void ReadTypes(std::string_view text, GeekToken& token) {
    std::size_t start = 0;
    // Each slash closes a field and the text after the last one is a field too, so "CS$/E" gives
    // "CS$" and "E". Two slashes in a row, or one at the end, give an empty field.
    for (std::size_t slash = text.find('/'); slash != std::string_view::npos;
         slash = text.find('/', start)) {
        token.fields.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    token.fields.emplace_back(text.substr(start));
}

// A capital or "!" must follow the G; a bare "G" or "G+" goes on to the ordinary search for a
// category.
bool StartsTypes(std::string_view after_g) {
    return !after_g.empty() &&
           ((after_g.front() >= 'A' && after_g.front() <= 'Z') || after_g.front() == '!');
}

}  // namespace

bool IsMarkSign(char c) {
    return c == '@' || c == '$' || c == '?' || c == '*' || c == '%' || c == '!';
}

std::string_view WithoutTrailingPunctuation(std::string_view word) {
    // The last character is kept whatever it is, so a word of punctuation alone does not become
    // empty: "..." gives ".".
    while (word.size() > 1 && (word.back() == ',' || word.back() == '.' || word.back() == ';')) {
        word.remove_suffix(1);
    }
    return word;
}

std::optional<GeekToken> ParseGeekToken(std::string_view word) {
    word = WithoutTrailingPunctuation(word);
    GeekToken token;
    if (!word.empty() && kPrefixes.find(word.front()) != std::string_view::npos) {
        token.prefix = std::string(1, word.front());
        word.remove_prefix(1);
    }
    // Tried before the ladders and only without a prefix. The type fields take the whole
    // remainder, so no flavours, rating or `rest` are set for such a token.
    if (token.prefix.empty() && word.starts_with('G') && StartsTypes(word.substr(1))) {
        token.category.push_back('G');
        ReadTypes(word.substr(1), token);
        return token;
    }
    token.category = std::string(CategoryAt(word));
    if (token.category.empty()) {
        return std::nullopt;
    }
    std::string_view rest = word.substr(token.category.size());
    // Never null here: CategoryAt takes its letters from the same table that FindLadder searches.
    const GeekCodeLadder* ladder = FindLadder(token.category);
    // Flavours must go before the rating: in "UL++" the "L" would otherwise hide the signs from
    // SignsAt.
    token.flavours = std::string(RunOf(rest, ladder->flavours));
    rest.remove_prefix(token.flavours.size());
    if (token.category == "s") {
        ReadShape(rest, token);
        return token;
    }
    // The forms that are no run of signs are tried first. SignsAt would return nothing for "33",
    // "x" or "pu" and leave them to end in `rest`.
    if (token.category == "a" && !NumberAt(rest).empty()) {
        token.rating = std::string(NumberAt(rest));
    } else if (token.category == "d" && (rest.starts_with('x') || rest.starts_with("pu"))) {
        token.rating = rest.starts_with('x') ? "x" : "pu";
    } else {
        token.rating = std::string(SignsAt(rest));
    }
    // The rating is copied as written, so its length is what it took from the text: "33?" leaves
    // "?" for the tail.
    ReadTail(rest.substr(token.rating.size()), false, token);
    return token;
}
