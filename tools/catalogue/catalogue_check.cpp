/*
 * Walks a parsed catalogue slot by slot and gathers findings about texts that are too long, lists
 * the program would show wrongly and codes that a Geek Code 3.12 reader would misread. Each slot
 * gets its own SlotChecker, which keeps the source slot for lengths and line numbers and a
 * converted record for what is listed and shown, and appends to a vector shared by the whole run.
 * The slot's number decides which checks apply. A map of letters already met passes from slot to
 * slot, so duplicates are reported at the later slot.
 */
#include "catalogue_check.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

#include "catalogue_records.h"
#include "console/cp866.h"
#include "driver/catalogue.h"
#include "driver/geek_code_ladders.h"
#include "driver/interview.h"
#include "driver/token_rules.h"

namespace {

// Widths that keep a line on its screen row: the value and profession lines
// lose " (", ") " to the 79 columns from column 3, the top line " (" and ")"
// to the 79 columns of row 1.
constexpr std::size_t kMaxValueLine = 72;
constexpr std::size_t kMaxTopLine = 75;
constexpr std::size_t kMaxProfessionLine = 72;

// Steps count from 1 and the table from 0, hence the minus one. Taking the slot from the interview
// order keeps this check in step with it.
constexpr int kMultiValueCategory = InterviewOrder[MultiValueStep - 1];
constexpr int kLastSexVariant = SexCategory + 2;
constexpr int kDefaultEntry = 3;

// The sex variants are slots 47 to 49, so slot 46 falls between the two ranges and does not count
// as asked.
bool IsAsked(int n) {
    return (n >= 1 && n <= 45) || (n >= SexCategory && n <= kLastSexVariant);
}
bool IsProfession(int n) {
    return n >= FirstProfession && n <= LastProfession;
}
// The plain categories and 41 and 43 take entry 3 when nothing is ticked.
bool TakesDefault(int n) {
    return IsAsked(n) && !IsSignCategory(n) && n != kMultiValueCategory;
}
// The multi-value token is " g" and codes, whatever the record's letters.
bool WritesLetters(int n) {
    return IsAsked(n) && n != kMultiValueCategory;
}
// The second half of a colon pair shares its first half's token.
bool SharesTokenWith(int n, int earlier) {
    // Only the slot directly before is excused: the same letters first met further back still
    // bring the duplicate warning.
    return IsColonCategory(n) && earlier == n - 1;
}

// The sex question's answers x, y and z pick slots 47, 48 and 49: a man, a
// woman and a sex not given, which 3.12 writes as y, x and z.
struct SexLetter {
    std::string_view letter;
    std::string_view who;
};
// The order matters: SexLetters indexes this table by slot number minus SexCategory, so slot 47
// finds y, 48 finds x and 49 finds z.
constexpr std::array<SexLetter, 3> kSexLetters = {{
    {"y", "a man"},
    {"x", "a woman"},
    {"z", "one whose sex is not given"},
}};

// Returns a pointer into the table itself, so that a caller can compare two entries by address;
// null for anything but exactly one of the three lower-case letters.
const SexLetter* SexLetterOf(std::string_view letters) {
    for (const SexLetter& sex : kSexLetters) {
        if (sex.letter == letters) {
            return &sex;
        }
    }
    return nullptr;
}

// The earlier asked slot with each letters, for the duplicates.
using LettersSeen = std::map<std::string, int>;

std::string FieldName(const OverlongField& field) {
    switch (field.kind) {
        case OverlongField::Kind::kAbbrev:
            return "letters";
        case OverlongField::Kind::kTitle:
            return "title";
        case OverlongField::Kind::kCode:
            return "code " + std::to_string(field.entry);
        case OverlongField::Kind::kText:
            return "description " + std::to_string(field.entry);
    }
    // Reached by a kind that no case names, since the switch has no default.
    return "field";
}

// A quoted text in a message, cut where it would make the message hard to
// read: three dots after the closing quote mark the cut.
std::string Quote(std::string_view cp866_text) {
    // The cut is made on CP866 bytes, one to a character, before the conversion to UTF-8, so it
    // cannot split a multibyte character. A text of 100 characters stays whole; one of 101 loses
    // its last and gets the dots.
    constexpr std::size_t kLongestQuoted = 100;  // longer than any field may be
    const bool cut = cp866_text.size() > kLongestQuoted;
    return std::string("\"")
        .append(cp866::ToUtf8(cp866_text.substr(0, kLongestQuoted)))
        .append(cut ? "\"..." : "\"");
}

// The checks of one slot. It keeps references to the slot and to the findings, so both must
// outlive it; the record is its own.
class SlotChecker {
public:
    SlotChecker(const SourceSlot& slot, std::vector<Finding>& findings)
        : slot_(slot), record_(ToRecord(slot)), findings_(findings) {}

    void FieldLimits() {
        Limit(slot_.letters, kAbbrevMax, "letters", slot_.letters_line);
        Limit(slot_.title, kTitleMax, "title", slot_.title_line);
        for (const SourceEntry& entry : slot_.entries) {
            Limit(entry.code, kCodeMax, "code", entry.line);
            Limit(entry.text, kTextMax, "description", entry.line);
        }
    }

    // Reports what the slot already lists as overlong, one finding for each field. Nothing is
    // measured here, whereas FieldLimits measures the source texts themselves.
    void Overlong() {
        for (const OverlongField& field : slot_.overlong) {
            Report(slot_.line, FieldName(field) + ": its length byte " +
                                   std::to_string(field.length) + " is above the maximum " +
                                   std::to_string(field.maximum) +
                                   ", so the program reads the text only up to the maximum or "
                                   "its first zero byte");
        }
    }

    // Checks the list as the user would see it: how many values show, whether each line fits, and
    // whether a shown line still leads to its own entry.
    void AskedCategory() {
        const int listed = ListedEntryCount(record_);
        if (listed == kEntryCount) {
            Report(slot_.line, "no \";\" entry ends the list, so all seven entries are listed");
        }
        int shown = 0;
        bool hidden_seen = false;
        for (int i = 1; i <= listed; ++i) {
            if (IsHiddenCode(record_.Code(i))) {
                hidden_seen = true;
                continue;
            }
            ++shown;
            // With three listed entries and the second hidden, the third entry is the second line
            // shown: position and entry number no longer agree. A hidden entry behind all the
            // shown ones does no such harm.
            if (hidden_seen) {
                Report(EntryLine(i), "entry " + std::to_string(i) +
                                         " is shown behind a hidden entry, so its line would "
                                         "select another entry");
            }
            ValueLine(i);
        }
        // Needs the final count, so it has to follow the loop.
        ShownCount(shown);
        // An entry beyond the end of the list cannot be the default, whatever code the record
        // holds there, so the list's length is tested first.
        if (TakesDefault(slot_.number) &&
            (listed < kDefaultEntry || IsHiddenCode(record_.Code(kDefaultEntry)))) {
            Report(slot_.line,
                   "entry 3, the default when nothing is ticked, is not a listed value");
        }
        Width(slot_.title.size() + slot_.letters.size(), kMaxTopLine,
              "top line: title and letters");
    }

    // The letters as a reader takes them: not another asked slot's, not the
    // start of a 3.12 category's when they are ours, and in a sex variant
    // the letter 3.12 gives its sex.
    void Letters(LettersSeen& seen) {
        // Slots with empty letters are left out, or the second of them would be reported as a
        // duplicate of the first.
        const std::string_view letters = record_.Abbrev.View();
        if (!WritesLetters(slot_.number) || letters.empty()) {
            return;
        }
        // emplace does not overwrite, so the map keeps the first slot with these letters: if slots
        // 5, 9 and 12 share them, the warnings at 9 and 12 both name 5. The caller must pass the
        // same map for every slot.
        const auto [earlier, first] = seen.emplace(std::string(letters), slot_.number);
        if (!first && !SharesTokenWith(slot_.number, earlier->second)) {
            Warn(LettersLine(), "letters " + Quote(letters) + " are slot " +
                                    std::to_string(earlier->second) +
                                    "'s too: a reader cannot tell the two categories' tokens "
                                    "apart");
        }
        // Letters that match a 3.12 category are meant to be read as it, so only letters without a
        // match are tested for beginning like one.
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
        // A missing or hidden entry 3 is already reported by AskedCategory; returning here avoids
        // a second finding for the same cause.
        if (!TakesDefault(slot_.number) || ListedEntryCount(record_) < kDefaultEntry ||
            IsHiddenCode(record_.Code(kDefaultEntry))) {
            return;
        }
        // Letters that match no 3.12 category carry nothing, so their middle is the empty code.
        const std::optional<LadderMatch> match = MatchLadder(record_.Abbrev.View(), kAbbrevMax);
        const std::string_view middle = match ? match->carried : std::string_view();
        const std::string_view code = record_.Code(kDefaultEntry).View();
        if (code != middle) {
            const std::string named =
                middle.empty() ? "the empty middle" : "the middle " + Quote(middle);
            Warn(EntryLine(kDefaultEntry),
                 "entry 3, the default when nothing is ticked, has the code " + Quote(code) +
                     " instead of " + named + ": a user who ticks nothing is written on that rung");
        }
    }

    // Each shown value's code read as 3.12 reads the token it gives.
    void Ladder() {
        // Without a matching 3.12 category there are no rungs to measure against, and the
        // multi-value token does not use the record's letters.
        const std::optional<LadderMatch> match = MatchLadder(record_.Abbrev.View(), kAbbrevMax);
        if (!match || !WritesLetters(slot_.number)) {
            return;
        }
        const GeekCodeLadder& ladder = match->ladder;
        const std::string where = " of " + std::string(ladder.name) + " in Geek Code 3.12";
        // The last code that had a height. Hidden codes, other forms and unknown codes leave it
        // alone, so the order is compared across them.
        std::optional<int> above;
        std::string above_code;
        for (int i = 1; i <= ListedEntryCount(record_); ++i) {
            const std::string_view code = record_.Code(i).View();
            if (IsHiddenCode(code)) {
                continue;
            }
            // When nothing is carried, every code passes this test and is rated whole. A code
            // lacking the carried letters gets no height and is reported below as no rung.
            const bool carries = code.starts_with(match->carried);
            const std::string_view rating = code.substr(carries ? match->carried.size() : 0);
            const std::optional<int> height = carries ? ladder.Height(rating) : std::nullopt;
            // A form that the ladder knows but gives no height is valid, yet has no place in the
            // order.
            if (carries && !height && ladder.IsOtherForm(rating)) {
                continue;
            }
            if (!height) {
                const std::string hint =
                    match->carried.empty()
                        ? ""
                        : " (each code carries its \"" + std::string(match->carried) + "\")";
                Warn(EntryLine(i), "code " + Quote(code) + " is not a rung" + where + hint);
                continue;
            }
            // Heights must fall strictly down the list. For 2, 0, 1, 1 the first 1 is reported as
            // standing below a lower rung and the second as the same rung.
            if (above && *height >= *above) {
                Warn(EntryLine(i), "code " + Quote(code) + " is out of the order" + where +
                                       ": it is listed below " + Quote(above_code) +
                                       (*height == *above ? ", the same rung" : ", a lower rung"));
            }
            // Moves on even after a warning, so one misplaced code does not condemn those after
            // it: in 1, 3, 2 only the 3 is reported, as the 2 is then compared with 3.
            above = height;
            above_code = code;
        }
    }

    // The same sum as for the top line, against a tighter limit: 74 characters would pass there
    // and are reported here.
    void Profession() {
        Width(slot_.title.size() + slot_.letters.size(), kMaxProfessionLine,
              "profession line: title and letters");
    }

private:
    void Report(int line, const std::string& message) {
        findings_.push_back(Finding{slot_.number, line, message, {}, false});
    }

    // Unlike Report, it also puts the slot's letters into the finding and sets its last flag,
    // which sets warnings apart.
    void Warn(int line, const std::string& message) {
        findings_.push_back(Finding{slot_.number, line, message, slot_.letters, true});
    }

    // A line of 0 means that the letters have no line of their own; the slot's line stands in.
    int LettersLine() const { return slot_.letters_line != 0 ? slot_.letters_line : slot_.line; }

    // Letters other than x, y and z pass without a word here, as do slots outside the three
    // variants; the range test must come before the table is indexed.
    void SexLetters(std::string_view letters) {
        const int variant = slot_.number - SexCategory;
        const SexLetter* written = SexLetterOf(letters);
        if (variant < 0 || variant >= static_cast<int>(kSexLetters.size()) || written == nullptr) {
            return;
        }
        const SexLetter& meant = kSexLetters[static_cast<std::size_t>(variant)];
        // Both pointers lead into kSexLetters, so comparing addresses is enough. Slot 47 with x
        // means a man but writes a woman, and is reported; with y it passes.
        if (written != &meant) {
            Warn(LettersLine(), "letters " + Quote(letters) + " write " + std::string(meant.who) +
                                    " as " + std::string(written->who) +
                                    ": Geek Code 3.12 writes " + std::string(meant.who) + " as \"" +
                                    std::string(meant.letter) + "\"");
        }
    }

    // Entries count from 1. The record may list more entries than the source has: with five in the
    // source, entry 6 has index 5 and gets the slot's line.
    int EntryLine(int i) const {
        const auto index = static_cast<std::size_t>(i - 1);
        return index < slot_.entries.size() ? slot_.entries[index].line : slot_.line;
    }

    // A text of exactly the maximum passes. The size is in CP866 bytes, which equal characters.
    void Limit(const std::string& text, std::size_t maximum, const char* what, int line) {
        if (text.size() > maximum) {
            Report(line != 0 ? line : slot_.line,
                   std::string(what) + " " + Quote(text) + " has " + std::to_string(text.size()) +
                       " characters, at most " + std::to_string(maximum));
        }
    }

    void Width(std::size_t width, std::size_t maximum, const std::string& what) {
        if (width > maximum) {
            Report(slot_.line, what + " have " + std::to_string(width) +
                                   " characters together, at most " + std::to_string(maximum) +
                                   " fit the row");
        }
    }

    // Called for shown entries only, since a hidden one takes up no row.
    void ValueLine(int i) {
        const std::size_t width = record_.Code(i).Length() + record_.Text(i).Length();
        if (width > kMaxValueLine) {
            Report(EntryLine(i), "value line of entry " + std::to_string(i) +
                                     ": description and code have " + std::to_string(width) +
                                     " characters together, at most 72 fit the row");
        }
    }

    // Hidden entries do not count: a sign category with five listed entries, two of them hidden,
    // shows three and passes.
    void ShownCount(int shown) {
        const int n = slot_.number;
        if (IsSignCategory(n) && shown != 3) {
            Report(slot_.line, "a sign category shows exactly three values (+, none, -), not " +
                                   std::to_string(shown));
        }
        if (n == kMultiValueCategory && shown != 6) {
            Report(slot_.line, "the multi-value category shows exactly six values, not " +
                                   std::to_string(shown));
        }
    }

    const SourceSlot& slot_;
    const CategoryRecord record_;
    std::vector<Finding>& findings_;
};

// Entries whose code and text are both empty do not make a slot filled, however many there are.
bool IsFilled(const SourceSlot& slot) {
    bool filled = !slot.letters.empty() || !slot.title.empty();
    for (const SourceEntry& entry : slot.entries) {
        filled = filled || !entry.code.empty() || !entry.text.empty();
    }
    return filled;
}

void SexVariants(const SourceCatalogue& catalogue, std::vector<Finding>& findings) {
    const auto filled = [&](int n) {
        // Slot n is taken from position n - 1, so the slots must stand in number order from 1. The
        // size is tested first: a catalogue that ends earlier counts as not filled there.
        return static_cast<int>(catalogue.slots.size()) >= n && IsFilled(catalogue.slots[n - 1]);
    };
    if (!filled(SexCategory)) {
        return;
    }
    for (const int variant : {SexCategory + 1, kLastSexVariant}) {
        if (!filled(variant)) {
            // Placed at slot 47's line, because the variant may be absent from the catalogue and
            // then has no line.
            findings.push_back(Finding{SexCategory,
                                       catalogue.slots[SexCategory - 1].line,
                                       "slot 47 is filled but slot " + std::to_string(variant) +
                                           " is not: that sex's answer would show nothing",
                                       {},
                                       false});
        }
    }
}

}  // namespace

std::vector<Finding> FieldLimitFindings(const SourceCatalogue& catalogue) {
    std::vector<Finding> findings;
    for (const SourceSlot& slot : catalogue.slots) {
        SlotChecker(slot, findings).FieldLimits();
    }
    return findings;
}

std::vector<Finding> OverlongFindings(const SourceCatalogue& catalogue) {
    std::vector<Finding> findings;
    for (const SourceSlot& slot : catalogue.slots) {
        SlotChecker(slot, findings).Overlong();
    }
    return findings;
}

// Findings come out in slot order and, within a slot, in the order of the calls below.
std::vector<Finding> CheckCatalogue(const SourceCatalogue& catalogue) {
    std::vector<Finding> findings;
    LettersSeen letters_seen;
    for (const SourceSlot& slot : catalogue.slots) {
        SlotChecker checker(slot, findings);
        checker.Overlong();
        checker.FieldLimits();
        // A slot that is neither asked nor a profession gets only the two length checks above.
        if (IsAsked(slot.number)) {
            checker.AskedCategory();
            checker.Letters(letters_seen);
            checker.DefaultCode();
            checker.Ladder();
        } else if (IsProfession(slot.number)) {
            checker.Profession();
        }
        // Tied to slot 47 so that the three variants are compared once, not at each of them; it
        // looks ahead in the catalogue, so 48 and 49 need not have been visited.
        if (slot.number == SexCategory) {
            SexVariants(catalogue, findings);
        }
    }
    return findings;
}
