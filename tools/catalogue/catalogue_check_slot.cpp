/*
 * Sorts slot numbers into the roles the interview gives them and prepares what the checks of one
 * slot read. The SlotFindings constructor derives everything from the slot once, and the checkers
 * built on it then read that and append findings through Report and Warn.
 */
#include "catalogue_check_slot.h"

#include <algorithm>
#include <cstddef>

#include "catalogue_characters.h"
#include "catalogue_records.h"
#include "driver/interview.h"
#include "driver/token_rules.h"

namespace {

constexpr int kMultiValueCategory = InterviewOrder[MultiValueStep - 1];
constexpr int kLastSexVariant = SexCategory + 2;

CategoryRecord AsMeant(CategoryRecord record) {
    record.Abbrev.Assign(catalogue_characters::AsMeant(record.Abbrev.View()));
    for (auto& code : record.ValueCodes) {
        code.Assign(catalogue_characters::AsMeant(code.View()));
    }
    return record;
}

bool HasListEnd(const CategoryRecord& record) {
    for (int i = 1; i <= kEntryCount; ++i) {
        if (record.Code(i) == ";") {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsAsked(int n) {
    // Slot 46 falls between the two ranges and is not asked.
    return (n >= 1 && n <= 45) || (n >= SexCategory && n <= kLastSexVariant);
}
bool IsProfession(int n) {
    return n >= FirstProfession && n <= LastProfession;
}
bool TakesDefault(int n) {
    return IsAsked(n) && !IsSignCategory(n) && n != kMultiValueCategory;
}
bool WritesLetters(int n) {
    return IsAsked(n) && n != kMultiValueCategory;
}
bool IsMultiValueCategory(int n) {
    return n == kMultiValueCategory;
}

std::string Quote(std::string_view cp866_text) {
    constexpr std::size_t kLongestQuoted = 100;  // longer than any field may be
    // Measured before escaping, so the cut falls between characters and never inside an escape;
    // 100 characters still stand whole.
    const bool cut = cp866_text.size() > kLongestQuoted;
    return std::string("\"")
        .append(catalogue_characters::Escaped(cp866_text.substr(0, kLongestQuoted)))
        .append(cut ? "\"..." : "\"");
}

std::string Holding(std::string_view what, std::string_view cp866_text) {
    return std::string(what) + " " + Quote(cp866_text) + (what == "letters" ? " hold " : " holds ");
}

bool BreaksToken(std::string_view cp866_text) {
    return catalogue_characters::TokenBreaker(cp866_text).has_value();
}

// Members are initialised in the order the class declares them: meant_ and ended_ read record_,
// and listed_ reads ended_, so moving a declaration can make one read another that is not yet set.
// The slot and the findings are held by reference and must outlive the object.
SlotFindings::SlotFindings(const SourceSlot& slot, std::vector<Finding>& findings)
    : slot_(slot),
      record_(ToRecord(slot)),
      meant_(AsMeant(record_)),
      ended_(HasListEnd(record_)),
      listed_(ended_ ? ListedEntryCount(record_)
                     : std::min(static_cast<int>(slot.entries.size()), kEntryCount)),
      findings_(findings) {}

void SlotFindings::Report(int line, const std::string& message) {
    findings_.push_back(Finding{slot_.number, line, message, {}, false});
}

void SlotFindings::Warn(int line, const std::string& message) {
    findings_.push_back(Finding{slot_.number, line, message, slot_.letters, true});
}

int SlotFindings::LettersLine() const {
    return slot_.letters_line != 0 ? slot_.letters_line : slot_.line;
}

int SlotFindings::EntryLine(int i) const {
    // Entries count from 1. One that the source does not write has no line of its own and gets the
    // slot's.
    const auto index = static_cast<std::size_t>(i - 1);
    return index < slot_.entries.size() ? slot_.entries[index].line : slot_.line;
}
