/*
 * Walks the slots of a catalogue in order and collects findings about texts that are too long,
 * bytes that split tokens, lists of the wrong shape and rows that are too wide. Each entry point
 * makes a SlotChecker per slot, and these append to one findings vector, so the order of the calls
 * is the order of the findings. CheckCatalogue runs the field checks on every slot, adds the
 * checks of the slot's role, and then hands asked slots and professions to CheckReading, with one
 * SeenLetters carried across the slots.
 */
#include "catalogue_check.h"

#include <cstddef>
#include <optional>
#include <string>

#include "catalogue_characters.h"
#include "catalogue_check_slot.h"
#include "catalogue_reading_check.h"
#include "driver/catalogue.h"
#include "driver/token_rules.h"

namespace {

// Widths that keep a line on its screen row: the value and profession lines
// lose " (", ") " to the 79 columns from column 3, the top line " (" and ")"
// to the 79 columns of row 1.
constexpr std::size_t kMaxValueLine = 72;
constexpr std::size_t kMaxTopLine = 75;
constexpr std::size_t kMaxProfessionLine = 72;

// A value list shorter than this keeps the modifiers on screen.
constexpr int kNoModifierCount = 6;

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
    return "field";
}

// Whether the interview can show and compose the slot as meant.
class SlotChecker : SlotFindings {
public:
    using SlotFindings::SlotFindings;

    // What build refuses: texts over their maximum, and letters and codes
    // that would break the code line or its tokens apart.
    void Fields() {
        Limit(slot_.letters, kAbbrevMax, "letters", slot_.letters_line);
        TokenBytes(slot_.letters, "letters", LettersLine());
        Limit(slot_.title, kTitleMax, "title", slot_.title_line);
        for (const SourceEntry& entry : slot_.entries) {
            Limit(entry.code, kCodeMax, "code", entry.line);
            // TokenBytes reports the line as given, while Limit falls back to the slot's line on
            // 0, so the fallback is made here.
            TokenBytes(entry.code, "code", entry.line != 0 ? entry.line : slot_.line);
            Limit(entry.text, kTextMax, "description", entry.line);
        }
    }

    void Overlong() {
        for (const OverlongField& field : slot_.overlong) {
            Report(slot_.line, FieldName(field) + ": its length byte " +
                                   std::to_string(field.length) + " is above the maximum " +
                                   std::to_string(field.maximum) +
                                   ", so the program reads the text only up to the maximum or "
                                   "its first zero byte");
        }
    }

    void AskedCategory() {
        if (!ended_) {
            // The finding goes to the last written entry, behind which the end belongs; with no
            // entries only the slot's own line is left.
            const int last = static_cast<int>(slot_.entries.size());
            Report(last > 0 ? EntryLine(last) : slot_.line,
                   "no \";\" entry ends the list, so all seven entries are listed, the empty "
                   "ones too");
        }
        int shown = 0;
        bool hidden_seen = false;
        for (int i = 1; i <= listed_; ++i) {
            if (IsHiddenCode(record_.Code(i))) {
                hidden_seen = true;
                continue;
            }
            ++shown;
            // The count of shown lines and the entry number part here: with entry 2 hidden, entry
            // 3 is the second line on the screen, shown being 2 while i is 3.
            if (hidden_seen) {
                Report(EntryLine(i), "entry " + std::to_string(i) +
                                         " is shown behind a hidden entry, so its line would "
                                         "select another entry");
            }
            ValueLine(i);
            // The plain categories and 41 and 43 are asked with as many lines as they show.
            if (shown == kNoModifierCount && TakesDefault(slot_.number)) {
                Warn(EntryLine(i),
                     "six values: a list of six is asked without the modifiers, so "
                     "no modifier can be ticked in this category");
            }
        }
        ShownCount(shown);
        // A list of two has no third entry to default to, whatever the record holds there, so the
        // length is tested before the code.
        if (TakesDefault(slot_.number) &&
            (listed_ < kDefaultEntry || IsHiddenCode(record_.Code(kDefaultEntry)))) {
            Report(slot_.line,
                   "entry 3, the default when nothing is ticked, is not a listed value");
        }
        // A title within its own maximum may still be too wide: 74 characters and 2 letters make
        // 76, one over the 75 of the row.
        Width(slot_.title.size() + slot_.letters.size(), kMaxTopLine,
              "top line: title and letters");
    }

    void Profession() {
        Width(slot_.title.size() + slot_.letters.size(), kMaxProfessionLine,
              "profession line: title and letters");
    }

private:
    void TokenBytes(const std::string& text, const char* what, int line) {
        const std::optional<std::string> breaker = catalogue_characters::TokenBreaker(text);
        if (breaker) {
            Report(line, Holding(what, text) + *breaker +
                             ": written into the code line, it would break the token apart");
        }
    }

    void Limit(const std::string& text, std::size_t maximum, const char* what, int line) {
        // CP866 has one byte per character, so size() counts characters; a text of exactly the
        // maximum passes.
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

    void ValueLine(int i) {
        // Both fields can be within their maxima and still not fit: a description of 70 and a code
        // of 3 make 73, one over 72.
        const std::size_t width = record_.Code(i).Length() + record_.Text(i).Length();
        if (width > kMaxValueLine) {
            Report(EntryLine(i), "value line of entry " + std::to_string(i) +
                                     ": description and code have " + std::to_string(width) +
                                     " characters together, at most 72 fit the row");
        }
    }

    void ShownCount(int shown) {
        const int n = slot_.number;
        if (IsSignCategory(n) && shown != 3) {
            Report(slot_.line, "a sign category shows exactly three values (+, none, -), not " +
                                   std::to_string(shown));
        }
        if (IsMultiValueCategory(n) && shown != 6) {
            Report(slot_.line, "the multi-value category shows exactly six values, not " +
                                   std::to_string(shown));
        }
    }
};

bool IsFilled(const SourceSlot& slot) {
    bool filled = !slot.letters.empty() || !slot.title.empty();
    for (const SourceEntry& entry : slot.entries) {
        // One text is enough to fill the slot, even a lone ";" code; entries with neither code nor
        // text do not.
        filled = filled || !entry.code.empty() || !entry.text.empty();
    }
    return filled;
}

void SexVariants(const SourceCatalogue& catalogue, std::vector<Finding>& findings) {
    const auto filled = [&](int n) {
        // Slot n is at index n - 1, and the size is tested first so that a shorter catalogue is
        // not read past its end.
        return static_cast<int>(catalogue.slots.size()) >= n && IsFilled(catalogue.slots[n - 1]);
    };
    if (!filled(SexCategory)) {
        return;
    }
    for (const int variant : {SexCategory + 1, SexCategory + 2}) {
        if (!filled(variant)) {
            // The finding is booked on slot 47, which is known to exist by now, as the variant's
            // slot may be absent from the catalogue.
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

std::vector<Finding> BuildRefusals(const SourceCatalogue& catalogue) {
    std::vector<Finding> findings;
    for (const SourceSlot& slot : catalogue.slots) {
        // The checker holds references to the slot and the vector and lives for this statement
        // only; what it found stays in findings.
        SlotChecker(slot, findings).Fields();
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

std::vector<Finding> CheckCatalogue(const SourceCatalogue& catalogue) {
    std::vector<Finding> findings;
    // Declared outside the loop so that letters met in an earlier slot are known when a later one
    // uses them again.
    SeenLetters seen;
    for (const SourceSlot& slot : catalogue.slots) {
        SlotChecker checker(slot, findings);
        checker.Overlong();
        checker.Fields();
        if (IsAsked(slot.number)) {
            checker.AskedCategory();
        } else if (IsProfession(slot.number)) {
            checker.Profession();
        }
        if (IsAsked(slot.number) || IsProfession(slot.number)) {
            CheckReading(slot, seen, findings);
        }
        // Run at slot 47 itself, so that the findings stay in slot order.
        if (slot.number == SexCategory) {
            SexVariants(catalogue, findings);
        }
    }
    return findings;
}
