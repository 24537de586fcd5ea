/*
 * Turns a parsed token into lines of Russian text and a verdict on whether all of it was
 * understood. ReadGeekToken makes a Reader for one token; Read chooses one route by the token's
 * shape, and the route writes a level 0 line for the category and then level 1 lines for what
 * hangs on it. The routes share `lines_`, which only grows, and `known_`, which starts true and is
 * never set back once it falls. An unknown mark, flavour or wish does not stop the reading, while
 * a token whose main part cannot be read gets an explanation and nothing more.
 */
#include "driver/geek_code_meaning.h"

#include <algorithm>
#include <optional>

#include "driver/geek_code_ladders.h"

namespace {

constexpr std::string_view kTypesHeading = "Род занятий (G)";

// Gives 3 as "+++" and -2 as "--"; 0 gives an empty string, as for the bare letters.
std::string Signs(int height) {
    return std::string(static_cast<std::size_t>(std::abs(height)), height > 0 ? '+' : '-');
}

class Reader {
public:
    Reader(const GeekToken& token, std::string_view word)
        : token_(token), word_(word), ladder_(FindLadder(token.category)) {}

    // The order of the tests matters. Leftover text comes first, because it makes the whole token
    // unknown. Type fields come before WholeForm, which needs a ladder. Whole forms come before
    // refusals and rungs, so that "!d" gets its own sense and "dpu", whose "pu" is no run of
    // signs, is not reported as a missing rung.
    GeekMeaning Read() {
        if (!token_.rest.empty()) {
            ReadUnparsed();
        } else if (token_.category == "G" && !token_.fields.empty()) {
            ReadTypes();
        } else if (const GeekCodeForm* form = WholeForm()) {
            Line(0, Heading() + std::string(kReadingDash) + std::string(form->meaning));
            ReadFlavoursAndRest();
        } else if (token_.prefix == "!") {
            ReadRefusal();
        } else if (token_.category == "a" && IsNumber(token_.rating)) {
            ReadAge();
        } else if (token_.category == "s") {
            ReadShape();
        } else {
            ReadRung();
        }
        // The lines are moved out, so a Reader can be read only once.
        return {known_, std::move(lines_)};
    }

private:
    // At least one digit is needed after an optional sign, so "33" and "-29" are numbers while "-"
    // and "++" are left to be read as rungs.
    static bool IsNumber(std::string_view text) {
        const std::size_t digits = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
        return text.size() > digits &&
               text.find_first_not_of("0123456789", digits) == std::string_view::npos;
    }

    std::string Heading() const { return GeekHeading(ladder_->letters); }

    void Line(int level, std::string text) { lines_.push_back({level, std::move(text)}); }

    // Records the failure and lets the caller go on, so the parts after an unknown one are still
    // explained.
    void Unknown(std::string text) {
        known_ = false;
        Line(1, std::move(text));
    }

    // The token as 3.12 lists a form of its own: "dpu", "h!", "!z+", "z**".
    const GeekCodeForm* WholeForm() const {
        // A listed form has no flavour, wish or range, so a token with any of them is read piece
        // by piece. The marks belong to the key: "z**" is looked up with an empty rating and the
        // marks "**", and a match explains them along with the letters.
        if (!token_.flavours.empty() || token_.wants || token_.range) {
            return nullptr;
        }
        return ladder_->Form(token_.prefix + token_.category + token_.rating + token_.marks);
    }

    void ReadFlavoursAndRest() {
        // Flavours are single letters: "LU" gives one line for UL and one for UU.
        for (const char flavour : token_.flavours) {
            const std::string letters(1, flavour);
            if (const GeekCodeName* name = FindUnixFlavour(letters)) {
                Line(1, "U" + letters + std::string(kReadingDash) + std::string(name->meaning));
            } else {
                Unknown("неизвестный вид Unix \"" + letters + "\"");
            }
        }
        // The wish is told before the range, whichever was written first; the token does not keep
        // their order.
        if (token_.wants) {
            ReadWants();
        }
        if (token_.range) {
            ReadRange();
        }
    }

    // Letters of a category followed by what no 3.12 token holds: unknown,
    // with the category it begins like.
    void ReadUnparsed() {
        // Set directly rather than through Unknown, which writes at level 1, because the token
        // itself must stand at level 0 above its explanation.
        known_ = false;
        Line(0, "неизвестный токен \"" + std::string(word_) + "\"");
        Line(1, "начинается с букв категории " + Heading() + ", но \"" + token_.rest +
                    "\" после них в Geek Code 3.12 не пишут");
    }

    void ReadTypes() {
        Line(0, std::string(kTypesHeading));
        for (const std::string& field : token_.fields) {
            // The letters end at the first mark: "CS$" is cut at 2 into "CS" and "$". "!" is not
            // among these characters, so a field that begins with it is looked up whole as
            // letters.
            const std::size_t marks = std::min(field.find_first_of("@$?*%>"), field.size());
            const std::string_view letters = std::string_view(field).substr(0, marks);
            const GeekCodeName* name = FindTypeField(letters);
            if (name == nullptr) {
                Unknown("неизвестная область \"" + field + "\"");
                // An unknown field is reported with its marks still on it, and the next field is
                // read as usual.
                continue;
            }
            Line(1, std::string(letters) + std::string(kReadingDash) + std::string(name->meaning));
            // Each character is a mark of its own here; "**" is not joined as it is after a
            // rating.
            for (const char mark : field.substr(marks)) {
                ReadMark(std::string(1, mark), true);
            }
        }
    }

    // "!E" has no Emacs; "!tv", "!d", "!r" and "!z" have their own sense.
    void ReadRefusal() {
        // Only bare letters can be refused: "!E" reads as the general sense of "!", while "!E++"
        // is unknown. Listed forms such as "!z+" were already caught by WholeForm.
        if (token_.rating.empty() && token_.marks.empty()) {
            Line(0,
                 Heading() + std::string(kReadingDash) + std::string(GeneralModifierMeaning("!")));
            ReadFlavoursAndRest();
            return;
        }
        known_ = false;
        Line(0, "неизвестный токен \"" + std::string(word_) + "\"");
        Line(1, "\"!\" перед буквами категории " + Heading() + " значит: " +
                    std::string(GeneralModifierMeaning("!")) + "; ступень вместе с ним не пишут");
    }

    void ReadAge() {
        // The rating has at least one digit, as IsNumber was checked before the call, so front()
        // has a character to return. A signed number such as "-29" is named as a mistake, and its
        // marks are not read.
        if (token_.rating.front() == '-' || token_.rating.front() == '+') {
            known_ = false;
            Line(0, "неизвестный токен \"" + std::string(word_) + "\"");
            Line(1, "число со знаком — не возраст; возраст пишут числом (a33) или ступенью (a-)");
            return;
        }
        Line(0, Heading() + std::string(kReadingDash) + token_.rating);
        ReadMarksAndRest();
    }

    void ReadShape() {
        // The parser writes a colon into the rating whenever the token has one in its place, even
        // with both halves bare, so its absence means that the halves were not separated. "s++" is
        // therefore unknown, while "s:++" is read.
        const std::size_t colon = token_.rating.find(':');
        if (colon == std::string::npos && token_.rating.empty() && token_.marks == "?") {
            ReadRung();  // s? as any bare letter with "?": no value, knows nothing of it
            return;
        }
        if (colon == std::string::npos) {
            known_ = false;
            Line(0, "неизвестный токен \"" + std::string(word_) + "\"");
            Line(1, "рост и вес пишут через двоеточие: s+:-, s:++, s++:");
            return;
        }
        Line(0, Heading());
        // The heading above has no value of its own; the two halves follow as lines under it.
        ShapeHalves(token_.rating, 1, "");
        ReadMarksAndRest();
    }

    // The two halves of a shape "H:W" as lines: rung text for each.
    void ShapeHalves(std::string_view shape, int level, std::string_view lead) {
        // "+:-" gives the height "+" and the weight "-". A wish may come without a colon: then all
        // of it is the height, and the weight is empty and reads as the bare rung.
        const std::size_t colon = std::min(shape.find(':'), shape.size());
        const std::string_view height = shape.substr(0, colon);
        const std::string_view weight = colon < shape.size() ? shape.substr(colon + 1) : "";
        const auto half = [&](std::string_view signs, bool second, std::string_view name) {
            // An empty half has height 0 and gets the middle rung's text. A half with mixed signs
            // or a second colon has no height and is reported unknown, as is one beyond the
            // ladder's ends; the other half is still read.
            const std::optional<int> rung = SignHeight(signs);
            const std::string_view text =
                !rung ? std::string_view{}
                      : (second ? ladder_->SecondRung(*rung) : ladder_->Rung(*rung));
            if (text.empty()) {
                Unknown("неизвестная ступень \"" + std::string(signs) + "\" (" + std::string(name) +
                        ")");
            } else {
                Line(level, std::string(lead) + std::string(name) + ": " + std::string(text));
            }
        };
        half(height, false, "рост");
        half(weight, true, "вес");
    }

    void ReadRung() {
        const std::optional<int> height = SignHeight(token_.rating);
        const std::string_view rung = height ? ladder_->Rung(*height) : std::string_view{};
        // An empty text stands for both failures, signs that give no height and a height the
        // ladder lacks; ReadOffTheLadder tells them apart by the optional it is given.
        if (rung.empty()) {
            ReadOffTheLadder(height);
            return;
        }
        // The bare letters with "?" or "!" (V?, UL?, O??, y?@) tick no rung.
        const bool unmarked_bare =
            token_.rating.empty() && (token_.marks.find_first_of("?!") != std::string::npos ||
                                      token_.prefix == "?" || token_.prefix == "@");
        // With signs written the rung stands whatever the marks: "V+?" shows its rung, and "V?"
        // shows that no value was ticked.
        if (unmarked_bare) {
            Line(0, Heading() + std::string(kReadingDash) + std::string(kNoValueTicked));
        } else {
            Line(0, Heading() + std::string(kReadingDash) + std::string(rung));
        }
        if (token_.prefix == "?" || token_.prefix == "@") {
            // A misplaced prefix is read as if it stood after the letters, and a line says where
            // it belongs. The remark alone does not make the token unknown.
            ReadMark(token_.prefix, false);
            Line(1, "\"" + token_.prefix + "\" стоит перед буквами, а пишут его после них");
        }
        ReadMarksAndRest();
    }

    // A rating beyond the ladder's ends: unknown, with the end it is nearest.
    void ReadOffTheLadder(std::optional<int> height) {
        known_ = false;
        Line(0, "неизвестный токен \"" + std::string(word_) + "\"");
        if (!height) {
            Line(1, "в Geek Code 3.12 у категории " + Heading() + " нет ступени \"" +
                        token_.rating + "\"");
            return;
        }
        // With `top` 4, six "+" are brought back to 4 and shown as "++++"; with `bottom` 3, five
        // "-" become "---". A rating without a height has no nearest rung, so that case has
        // returned already.
        const int nearest = std::clamp(*height, -ladder_->bottom, ladder_->top);
        Line(1, "такой ступени в Geek Code 3.12 нет; ближе всего " + std::string(ladder_->letters) +
                    Signs(nearest) + std::string(kReadingDash) +
                    std::string(ladder_->Rung(nearest)));
    }

    // The marks one by one, "**" as one.
    static std::vector<std::string_view> MarksOf(std::string_view marks) {
        std::vector<std::string_view> each;
        while (!marks.empty()) {
            // Pairs are taken from the left: "$**" gives "$" and "**", and "***" gives "**" and
            // "*". The views refer to the text passed in, which must outlive the result.
            const std::size_t size = marks.starts_with("**") ? 2 : 1;
            each.push_back(marks.substr(0, size));
            marks.remove_prefix(size);
        }
        return each;
    }

    void ReadMarksAndRest() {
        for (const std::string_view mark : MarksOf(token_.marks)) {
            ReadMark(mark, false);
        }
        ReadFlavoursAndRest();
    }

    // A mark's own sense in this category (N*, y**, r%), else its general
    // one (@, $, ?, !); empty where it has neither.
    std::string_view MarkMeaning(std::string_view mark, bool type_field) const {
        // The key is the letters and the mark without the rating, so the "*" of "N++*" finds the
        // form "N*". A type field is no category, so only the general sense applies to it.
        const GeekCodeForm* own =
            type_field ? nullptr : ladder_->Form(token_.category + std::string(mark));
        return own ? own->meaning : GeneralModifierMeaning(mark);
    }

    void ReadMark(std::string_view mark, bool type_field) {
        const std::string_view meaning = MarkMeaning(mark, type_field);
        // No meaning makes the token unknown, yet the marks after this one are still read.
        if (meaning.empty()) {
            Unknown("неизвестная отметка \"" + std::string(mark) + "\": в Geek Code 3.12 у " +
                    (type_field ? std::string("области занятий") : "категории " + Heading()) +
                    " её нет");
            return;
        }
        Line(1, std::string(mark) + std::string(kReadingDash) + std::string(meaning));
    }

    // What ">" wishes for: a rung (C+>+++), a mark (C++>$) or both; a
    // shape's two halves (s:++>:).
    void ReadWants() {
        const std::string_view wants = *token_.wants;
        const std::string_view signs = token_.category == "s" ? "+-:" : "+-";
        // Splits the wish where its signs end: "++$" gives the rating "++" and the marks "$". The
        // colon is a sign for a shape only, the same rule ReadTail follows when it fills `wants`.
        const std::size_t end = std::min(wants.find_first_not_of(signs), wants.size());
        const std::string_view rating = wants.substr(0, end);
        // A ">" with nothing after it is set but empty, and the token is unknown for it. A wish of
        // marks alone, as in "C++>$", passes by all three branches and is read in the loop below.
        if (wants.empty()) {
            Unknown("после \">\" не сказано, чего хотелось бы");
        } else if (token_.category == "s" && !rating.empty()) {
            ShapeHalves(rating, 1, "> хотелось бы, ");
        } else if (!rating.empty()) {
            ReadWantedRung(rating);
        }
        for (const std::string_view mark : MarksOf(wants.substr(end))) {
            const std::string_view meaning = MarkMeaning(mark, false);
            if (meaning.empty()) {
                Unknown("> — неизвестная отметка \"" + std::string(mark) + "\"");
            } else {
                Line(1, "> хотелось бы: " + std::string(mark) + std::string(kReadingDash) +
                            std::string(meaning));
            }
        }
    }

    void ReadWantedRung(std::string_view rating) {
        const std::optional<int> height = SignHeight(rating);
        // The wish is held to the same ladder as the rating; a height beyond its ends gives an
        // empty text and an unknown wish.
        const std::string_view rung = height ? ladder_->Rung(*height) : std::string_view{};
        if (rung.empty()) {
            Unknown("> — неизвестная ступень \"" + std::string(rating) + "\"");
            return;
        }
        Line(1, "> хотелось бы: " + std::string(rung));
    }

    // "(---)": from the rung written down to this one; "(*)" and the like:
    // now and then the mark's sense too.
    void ReadRange() {
        const std::string& range = *token_.range;
        // Must come before SignHeight, which gives 0 for an empty text, so "()" would be read as a
        // range down to the bare rung.
        if (range.empty()) {
            Line(1, "() — граница не названа: значение не определено до конца");
            return;
        }
        const std::optional<int> height = SignHeight(range);
        const std::string_view rung = height ? ladder_->Rung(*height) : std::string_view{};
        if (!rung.empty()) {
            Line(1, "(" + range + ") — вплоть до: " + std::string(rung));
            return;
        }
        // What is no rung is tried as a mark, the category's own sense first: "(*)" after y looks
        // up "y*", then "*" among the general modifiers. The whole content is one key, so "(+-)"
        // has to match as it stands or is unknown.
        const GeekCodeForm* own = ladder_->Form(token_.category + range);
        const std::string_view meaning = own ? own->meaning : GeneralModifierMeaning(range);
        if (meaning.empty()) {
            Unknown("неизвестный диапазон \"(" + range + ")\"");
            return;
        }
        Line(1, "(" + range + ") — отчасти и так: " + std::string(meaning));
    }

    // A reference, not a copy: the token must outlive the Reader, as must the text behind `word_`.
    const GeekToken& token_;
    std::string_view word_;
    const GeekCodeLadder* ladder_;
    bool known_ = true;
    std::vector<ReadingLine> lines_;
};

}  // namespace

std::string GeekHeading(std::string_view letters) {
    // Letters that are no category come back unchanged, so the caller always has something to
    // show.
    const GeekCodeLadder* ladder = FindLadder(letters);
    return ladder == nullptr ? std::string(letters)
                             : std::string(ladder->title) + " (" + std::string(letters) + ")";
}

// The token is expected as ParseGeekToken makes it, with a category from the ladders or "G" with
// its fields; other letters would leave the Reader without a ladder. `word` is not parsed again
// and is only quoted in the lines about an unknown token.
GeekMeaning ReadGeekToken(const GeekToken& token, std::string_view word) {
    return Reader(token, word).Read();
}
