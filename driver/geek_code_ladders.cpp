/*
 * Serves the constant tables of geek_code_312 through lookups by letters, by height and by mark.
 * The first call of GeekCodeLadders builds a LadderTable, which copies the ladders and derives
 * each one's `others` from its forms; later calls return the same storage. The finders are linear
 * searches that return pointers or views into these static tables, so callers own nothing and free
 * nothing. A failed lookup is reported as a null pointer, an empty view or an empty optional.
 */
#include "driver/geek_code_ladders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/geek_code_312_readings.h"

namespace {

// The ratings of the forms written as the letters and something after them
// (dx, h!, z**), separated by blanks; the forms with "!" before the letters
// (!d, !tv, !z+) are no rating a slot's code can give.
std::string RatingsOfForms(const GeekCodeLadder& ladder) {
    std::string ratings;
    for (const GeekCodeForm& form : ladder.forms) {
        // With the letters "d", the forms "dx", "dpu", "d?" and "!d" would give "x pu ?".
        if (!form.written.starts_with(ladder.letters)) {
            continue;
        }
        if (!ratings.empty()) {
            ratings += ' ';
        }
        ratings += form.written.substr(ladder.letters.size());
    }
    return ratings;
}

// The written-down table with each ladder's `others` filled in from its
// forms. The texts of `others` live beside the ladders and never move.
class LadderTable {
public:
    LadderTable() {
        others_.reserve(geek_code_312::kLadders.size());
        for (const GeekCodeLadder& ladder : geek_code_312::kLadders) {
            others_.push_back(RatingsOfForms(ladder));
        }
        ladders_.assign(geek_code_312::kLadders.begin(), geek_code_312::kLadders.end());
        // The views are taken only after `others_` has its last string. Adding one later could
        // move the strings, and with them the short texts stored inside them, and leave `others`
        // dangling.
        for (std::size_t i = 0; i < ladders_.size(); ++i) {
            ladders_[i].others = others_[i];
        }
    }
    // A copy's ladders would still view the strings of the table they were copied from, so copying
    // is ruled out.
    LadderTable(const LadderTable&) = delete;
    LadderTable& operator=(const LadderTable&) = delete;

    std::span<const GeekCodeLadder> Ladders() const { return ladders_; }

private:
    std::vector<std::string> others_;
    std::vector<GeekCodeLadder> ladders_;
};

// Whether a list of words separated by blanks holds this one.
bool ListHolds(std::string_view list, std::string_view word) {
    // Whole words are compared, so "p" is not found in "x pu". The last word has no blank after
    // it; both calls of min keep the cut within the list there.
    while (!list.empty()) {
        const std::size_t blank = std::min(list.find(' '), list.size());
        if (list.substr(0, blank) == word) {
            return true;
        }
        list.remove_prefix(std::min(blank + 1, list.size()));
    }
    return false;
}

// The text of the rung of this height, the highest rung being `top` "+".
std::string_view RungOf(std::span<const std::string_view> rungs, int top, int height) {
    // With `top` 4, height 4 is index 0, height 0 is index 4 and height -1 is index 5. A height
    // above `top` gives a negative index and one below the last rung an index past the end; both
    // give an empty text. So does any height when the ladder has no such rungs, as with
    // `second_rungs` outside a shape.
    const int index = top - height;
    if (index < 0 || index >= static_cast<int>(rungs.size())) {
        return {};
    }
    return rungs[static_cast<std::size_t>(index)];
}

// The entry whose field (its letters, or a form as written) is exactly `key`.
template <typename Entry>
const Entry* FindBy(std::span<const Entry> entries, std::string_view Entry::*field,
                    std::string_view key) {
    // The first match wins. The pointer leads into the storage behind the span, not to a copy, so
    // it is good for as long as the table is.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return entry.*field == key; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

std::optional<int> SignHeight(std::string_view signs) {
    // An empty text passes this test too and gives 0, the height of the bare letters. Any
    // character other than a sign fails both tests, so "x" or "33" has no height.
    if (signs.find_first_not_of('+') == std::string_view::npos) {
        return static_cast<int>(signs.size());
    }
    if (signs.find_first_not_of('-') == std::string_view::npos) {
        return -static_cast<int>(signs.size());
    }
    return std::nullopt;
}

std::optional<int> GeekCodeLadder::Height(std::string_view rating) const {
    // With "L" among the flavours, "L++" is cut after one letter and has height 2. The result must
    // then lie between -bottom and top, a limit SignHeight knows nothing of.
    const std::size_t signs = std::min(rating.find_first_not_of(flavours), rating.size());
    const std::optional<int> height = SignHeight(rating.substr(signs));
    if (!height || *height > top || *height < -bottom) {
        return std::nullopt;
    }
    return height;
}

bool GeekCodeLadder::IsOtherForm(std::string_view rating) const {
    return ListHolds(others, rating);
}

std::string_view GeekCodeLadder::Rung(int height) const {
    return RungOf(rungs, top, height);
}

std::string_view GeekCodeLadder::SecondRung(int height) const {
    return RungOf(second_rungs, top, height);
}

const GeekCodeForm* GeekCodeLadder::Form(std::string_view written) const {
    return FindBy(forms, &GeekCodeForm::written, written);
}

std::span<const GeekCodeLadder> GeekCodeLadders() {
    // Built on first use and kept until the program ends, so pointers from FindLadder stay valid
    // and lead to the same entry for the same letters.
    static const LadderTable table;
    return table.Ladders();
}

const GeekCodeLadder* FindLadder(std::string_view letters) {
    return FindBy(GeekCodeLadders(), &GeekCodeLadder::letters, letters);
}

std::span<const GeekCodeName> UnixFlavours() {
    return geek_code_312::kUnixFlavours;
}

std::span<const GeekCodeName> TypeFields() {
    return geek_code_312::kTypeFields;
}

const GeekCodeName* FindUnixFlavour(std::string_view letters) {
    return FindBy(UnixFlavours(), &GeekCodeName::letters, letters);
}

const GeekCodeName* FindTypeField(std::string_view letters) {
    return FindBy(TypeFields(), &GeekCodeName::letters, letters);
}

std::string_view GeneralModifierMeaning(std::string_view sign) {
    const GeekCodeName* modifier =
        FindBy(geek_code_312::kGeneralModifiers, &GeekCodeName::letters, sign);
    return modifier == nullptr ? std::string_view() : modifier->meaning;
}

const GeekCodeLadder* LadderBegunBy(std::string_view letters) {
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        // Equal letters do not count, since that case is FindLadder's. The first match in table
        // order is returned, which need not be the longest.
        if (letters.size() > ladder.letters.size() && letters.starts_with(ladder.letters)) {
            return &ladder;
        }
    }
    return nullptr;
}

std::optional<LadderMatch> MatchLadder(std::string_view letters, std::size_t field_size) {
    if (letters.empty()) {
        return std::nullopt;
    }
    // An exact match goes first, so letters that are a category themselves are not taken for the
    // cut start of a longer one.
    if (const GeekCodeLadder* exact = FindLadder(letters)) {
        return LadderMatch{*exact, {}};
    }
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        // Only letters that fill the field can have been cut short. "PG" in a field of two matches
        // PGP, with "P" carried; "P" in the same field would not get this far as a shortened PGP.
        if (ladder.letters.size() > field_size && letters.size() == field_size &&
            ladder.letters.starts_with(letters)) {
            return LadderMatch{ladder, ladder.letters.substr(field_size)};
        }
    }
    return std::nullopt;
}

std::string_view MarkReading(std::string_view category_letters, std::string_view mark) {
    for (const geek_code_312::MarkText& text : geek_code_312::kMarkTexts) {
        // One text may serve several categories: its letters are a list separated by blanks, and
        // both the mark and the category must match.
        if (text.mark == mark && ListHolds(text.letters, category_letters)) {
            return text.reading;
        }
    }
    return {};
}
