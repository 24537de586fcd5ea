#include "catalogue_reading_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "catalogue_characters.h"
#include "catalogue_check_slot.h"
#include "driver/catalogue.h"
#include "driver/geek_code_ladders.h"
#include "driver/token_rules.h"

namespace {

// The sex question's answers x, y and z pick slots 47, 48 and 49: a man, a
// woman and a sex not given, which 3.12 writes as y, x and z.
struct SexLetter {
    std::string_view letter;
    std::string_view who;
};
constexpr std::array<SexLetter, 3> kSexLetters = {{
    {"y", "a man"},
    {"x", "a woman"},
    {"z", "one whose sex is not given"},
}};

const SexLetter* SexLetterOf(std::string_view letters) {
    for (const SexLetter& sex : kSexLetters) {
        if (sex.letter == letters) {
            return &sex;
        }
    }
    return nullptr;
}

// Letters that the program writes tokens of its own with, whatever the
// catalogue says: a slot lettered so writes tokens a reader takes for these.
struct ProgramLetters {
    std::string_view letters;
    std::string_view token;
};
constexpr std::array<ProgramLetters, 3> kProgramLetters = {{
    {"a", "the age as \" a\" and the number"},
    {"c", "the years with computers as \" c\" and the number"},
    {"g", "the multi-value step (slot 39) as \" g\" and the ticked codes"},
}};

constexpr std::array<std::string_view, 3> kOrdinals = {"first", "second", "third"};

// The height of a code of a category of our own, read as the signs of
// every Geek Code ladder: n for n "+", -n for n "-", 0 for the empty code;
// nothing for a code of any other shape, which stands on no ladder.
std::optional<int> SignHeight(std::string_view code) {
    if (code.empty()) {
        return 0;
    }
    const char sign = code.front();
    if ((sign != '+' && sign != '-') || code.find_first_not_of(sign) != std::string_view::npos) {
        return std::nullopt;
    }
    const int run = static_cast<int>(code.size());
    return sign == '+' ? run : -run;
}

// A shown value as the order check reads it.
struct Rung {
    int entry = 0;
    std::string code;
    int height = 0;
};

// The second half of a colon pair shares its first half's token.
bool SharesTokenWith(int n, int earlier) {
    return IsColonCategory(n) && earlier == n - 1;
}

class ReadingChecker : SlotFindings {
public:
    using SlotFindings::SlotFindings;

    // Letters and codes hold ASCII only: a reader of the code decodes no
    // CP866 byte, least of all a Cyrillic letter that looks like a Latin one.
    void Ascii() {
        if (WritesLetters(slot_.number) || IsProfession(slot_.number)) {
            Foreign(slot_.letters, "letters", LettersLine());
        }
        if (!IsAsked(slot_.number)) {
            return;
        }
        const int written = static_cast<int>(slot_.entries.size());
        for (int i = 1; i <= std::min(listed_, written); ++i) {
            if (!IsHiddenCode(record_.Code(i))) {
                Foreign(slot_.entries[static_cast<std::size_t>(i - 1)].code, "code", EntryLine(i));
            }
        }
    }

    // The letters as a reader takes them: not the program's own, not another
    // asked slot's, not the start of a 3.12 category's when they are ours,
    // and in a sex variant the letter 3.12 gives its sex.
    void Letters(std::map<std::string, int>& seen) {
        const std::string_view letters = meant_.Abbrev.View();
        if (!WritesLetters(slot_.number) || letters.empty() || BreaksToken(letters)) {
            return;
        }
        for (const ProgramLetters& own : kProgramLetters) {
            if (own.letters == letters) {
                Warn(LettersLine(), "letters " + Quote(letters) +
                                        " are the program's own: it writes " +
                                        std::string(own.token) +
                                        ", and a reader cannot tell this category's tokens "
                                        "from those");
            }
        }
        Duplicate(seen, "categories' tokens");
        const GeekCodeLadder* begun =
            MatchLadder(letters, kAbbrevMax) ? nullptr : LadderBegunBy(letters);
        if (begun != nullptr) {
            Warn(LettersLine(), "letters " + Quote(letters) + " begin with \"" +
                                    std::string(begun->letters) + "\", " +
                                    std::string(begun->name) +
                                    " in Geek Code 3.12: a reader takes the tokens of this "
                                    "category of our own for a form of " +
                                    std::string(begun->name));
        }
        SexLetters(letters);
    }

    // An empty code (or, for PGP, the letters its codes carry) is the rung
    // between the plus and the minus side: what nothing ticked should say.
    void DefaultCode() {
        if (!TakesDefault(slot_.number) || listed_ < kDefaultEntry ||
            IsHiddenCode(record_.Code(kDefaultEntry)) || BreaksToken(record_.Abbrev.View())) {
            return;
        }
        const std::optional<LadderMatch> match = MatchLadder(meant_.Abbrev.View(), kAbbrevMax);
        const std::string_view middle = match ? match->carried : std::string_view();
        const std::string_view code = meant_.Code(kDefaultEntry).View();
        if (code != middle && !BreaksToken(code)) {
            const std::string named =
                middle.empty() ? "the empty middle" : "the middle " + Quote(middle);
            Warn(EntryLine(kDefaultEntry),
                 "entry 3, the default when nothing is ticked, has the code " + Quote(code) +
                     " instead of " + named + ": a user who ticks nothing is written on that rung");
        }
    }

    // A sign category writes "+", nothing and "-" for its three values,
    // whatever their codes: a code that says otherwise shows one thing on
    // the screen and writes another. Another number of values is an error
    // of its own, which says all.
    void SignCodes() {
        if (!IsSignCategory(slot_.number)) {
            return;
        }
        std::vector<int> shown;
        for (int i = 1; i <= listed_; ++i) {
            if (!IsHiddenCode(record_.Code(i))) {
                shown.push_back(i);
            }
        }
        if (shown.size() != ::SignCodes.size()) {
            return;
        }
        for (std::size_t value = 0; value < shown.size(); ++value) {
            const int i = shown[value];
            const std::string_view code = meant_.Code(i).View();
            const std::string_view written = ::SignCodes[value];
            if (code != written && !BreaksToken(code)) {
                Warn(EntryLine(i),
                     "code " + Quote(code) + " is shown, but a sign category writes " +
                         (written.empty() ? "nothing" : Quote(written)) + " for its " +
                         std::string(kOrdinals[value]) + " value, whatever its code");
            }
        }
    }

    // The shown values from the top of their ladder down: the 3.12 ladder
    // where the letters name a 3.12 category, whose codes must be its rungs;
    // for a category of our own, the signs of its codes.
    void Ladder() {
        if (!WritesLetters(slot_.number) || BreaksToken(record_.Abbrev.View())) {
            return;
        }
        const std::optional<LadderMatch> match = MatchLadder(meant_.Abbrev.View(), kAbbrevMax);
        if (!match && IsSignCategory(slot_.number)) {
            return;  // its codes are held against what it writes instead
        }
        const std::string where =
            match ? " of " + std::string(match->ladder.name) + " in Geek Code 3.12"
                  : " of this category's ladder";
        std::vector<Rung> rungs;
        for (int i = 1; i <= listed_; ++i) {
            const std::string_view code = meant_.Code(i).View();
            if (IsHiddenCode(record_.Code(i)) || BreaksToken(code)) {
                continue;
            }
            const std::optional<int> height =
                match ? RungOf312(*match, code, i, where) : SignHeight(code);
            if (height) {
                rungs.push_back(Rung{i, std::string(code), *height});
            }
        }
        Order(rungs, where);
    }

    // A profession's letters stand behind " G", where a reader looks them
    // up among the 3.12 type fields; two professions with the same letters
    // write the same type.
    void ProfessionLetters(std::map<std::string, int>& seen) {
        const std::string_view letters = meant_.Abbrev.View();
        // Letters over the maximum are an error of their own, which says all.
        if (letters.empty() || BreaksToken(letters) || slot_.letters.size() > kAbbrevMax) {
            return;
        }
        Duplicate(seen, "professions");
        if (FindTypeField(letters) == nullptr && !catalogue_characters::FirstForeign(letters)) {
            Warn(LettersLine(), "letters " + Quote(letters) +
                                    " are no type field of Geek Code 3.12: a reader finds no "
                                    "field named by \"G" +
                                    std::string(letters) + "\"");
        }
    }

private:
    void Duplicate(std::map<std::string, int>& seen, const std::string& what) {
        const std::string_view letters = meant_.Abbrev.View();
        const auto [earlier, first] = seen.emplace(std::string(letters), slot_.number);
        if (!first && !SharesTokenWith(slot_.number, earlier->second)) {
            Warn(LettersLine(), "letters " + Quote(letters) + " are slot " +
                                    std::to_string(earlier->second) +
                                    "'s too: a reader cannot tell the two " + what + " apart");
        }
    }

    void Foreign(std::string_view text, std::string_view what, int line) {
        const auto foreign = catalogue_characters::FirstForeign(text);
        if (!foreign) {
            return;
        }
        const std::string why =
            foreign->latin ? ", a Cyrillic letter that looks like the Latin \"" +
                                 std::string(1, *foreign->latin) +
                                 "\": the code carries its CP866 byte, which no reader takes "
                                 "for that letter"
                           : ", which is no ASCII character: the code carries its CP866 byte, "
                             "which no reader decodes";
        Warn(line,
             Holding(what, text) + catalogue_characters::NameCodePoint(foreign->code_point) + why);
    }

    void SexLetters(std::string_view letters) {
        const int variant = slot_.number - SexCategory;
        const SexLetter* written = SexLetterOf(letters);
        if (variant < 0 || variant >= static_cast<int>(kSexLetters.size()) || written == nullptr) {
            return;
        }
        const SexLetter& meant = kSexLetters[static_cast<std::size_t>(variant)];
        if (written != &meant) {
            Warn(LettersLine(), "letters " + Quote(letters) + " write " + std::string(meant.who) +
                                    " as " + std::string(written->who) +
                                    ": Geek Code 3.12 writes " + std::string(meant.who) + " as \"" +
                                    std::string(meant.letter) + "\"");
        }
    }

    // The height of a shown code on a 3.12 ladder; a code that is no rung
    // (and no form 3.12 gives a meaning of its own) is reported and has none.
    std::optional<int> RungOf312(const LadderMatch& match, std::string_view code, int i,
                                 const std::string& where) {
        const bool carries = code.starts_with(match.carried);
        const std::string_view rating = code.substr(carries ? match.carried.size() : 0);
        const std::optional<int> height = carries ? match.ladder.Height(rating) : std::nullopt;
        if (!height && !(carries && match.ladder.IsOtherForm(rating))) {
            const std::string hint = match.carried.empty() ? ""
                                                           : " (each code carries its \"" +
                                                                 std::string(match.carried) + "\")";
            Warn(EntryLine(i), "code " + Quote(code) + " is not a rung" + where + hint);
        }
        return height;
    }

    // Values run from the most "+" down, each rung once. A ladder listed
    // wholly upside down is one slip, named once at its first value.
    void Order(const std::vector<Rung>& rungs, const std::string& where) {
        constexpr std::size_t kShortest = 3;  // two values swapped are just out of order
        const bool upside_down =
            rungs.size() >= kShortest &&
            std::adjacent_find(rungs.begin(), rungs.end(), [](const Rung& a, const Rung& b) {
                return a.height >= b.height;
            }) == rungs.end();
        if (upside_down) {
            Warn(EntryLine(rungs.front().entry),
                 "the values are listed upside down, from " + Quote(rungs.front().code) +
                     " up to " + Quote(rungs.back().code) +
                     ": a ladder runs from the most \"+\" down to the most \"-\"");
            return;
        }
        for (std::size_t k = 1; k < rungs.size(); ++k) {
            const Rung& above = rungs[k - 1];
            const Rung& rung = rungs[k];
            if (rung.height >= above.height) {
                Warn(EntryLine(rung.entry),
                     "code " + Quote(rung.code) + " is out of the order" + where +
                         ": it is listed below " + Quote(above.code) +
                         (rung.height == above.height ? ", the same rung" : ", a lower rung"));
            }
        }
    }
};

}  // namespace

void CheckReading(const SourceSlot& slot, SeenLetters& seen, std::vector<Finding>& findings) {
    ReadingChecker checker(slot, findings);
    checker.Ascii();
    if (IsProfession(slot.number)) {
        checker.ProfessionLetters(seen.professions);
        return;
    }
    checker.Letters(seen.asked);
    checker.DefaultCode();
    checker.SignCodes();
    checker.Ladder();
}
