#include "driver/token_rules.h"

#include <algorithm>

#include "console/numbers.h"
#include "driver/interview.h"

namespace {

// The one category of both groups: its sign token goes behind a colon.
constexpr int kSignedColonCategory = 45;

constexpr int kNoModifier = 8;
constexpr int kModifierGreater = 5;

// The digit at a 1-based position of the answer; 0 when it is missing.
int DigitAt(const DosString<255>& answer, std::size_t position) {
    return ToNumber(answer.Copy(position, 1)).value;
}

std::string_view Mark(const RunState& state) {
    const int n = state.ModifierNo;
    return n >= 1 && n <= kNoModifier ? ModifierMarks[static_cast<std::size_t>(n - 1)]
                                      : std::string_view();
}

void Append(RunState& state, std::string_view separator, std::string_view token) {
    state.CodeLine.Append(separator);
    state.CodeLine.Append(token);
}

// " g" and the codes of the ticked lines, with no mark and no separator.
void ApplyMultiValueRule(RunState& state, const CategoryRecord& record) {
    state.CodeLine.Append(" g");
    for (const char c : state.Answer.Copy(1, 6)) {
        state.CodeLine.Append(ValueCode(record, ToNumber(std::string_view(&c, 1)).value));
    }
    state.catalogue.SetPending(state.CategoryNo, false);
}

void ReadAnswer(RunState& state) {
    state.Token = state.Answer.Copy(1, 1);
    state.ValueNo = static_cast<std::int16_t>(DigitAt(state.Answer, 1));
    state.ModifierNo = static_cast<std::int16_t>(DigitAt(state.Answer, 2));
    if (state.ModifierNo == 0) {
        state.ModifierNo = kNoModifier;
    }
}

// The letters, then the core (a sign or a code) with the mark behind it, or
// with ">" in front of it for modifier 5.
DosString<255> MarkedToken(const RunState& state, std::string_view letters, std::string_view core) {
    DosString<255> token(letters);
    if (state.ModifierNo == kModifierGreater) {
        token.Append(">");
        token.Append(core);
    } else {
        token.Append(core);
        token.Append(Mark(state));
    }
    return token;
}

// Values 1, 2 and 3 mean "+", nothing and "-" whatever their codes. A value
// of 4 or more (a record that lists more than three) keeps Token as the
// answer's first digit.
void ApplySignRule(RunState& state, const CategoryRecord& record) {
    if (state.ValueNo == 0) {
        state.ValueNo = 2;
    }
    const std::string_view letters =
        state.CategoryNo == kSignedColonCategory ? std::string_view() : record.Abbrev.View();
    if (state.ValueNo >= 1 && state.ValueNo <= 3) {
        state.Token =
            MarkedToken(state, letters, SignCodes[static_cast<std::size_t>(state.ValueNo - 1)]);
    }
    if (state.CategoryNo != kSignedColonCategory) {
        state.catalogue.SetPending(state.CategoryNo, false);
        Append(state, " ", state.Token);
    }
}

// The mark always stands behind the code here, ">" included.
void ApplyColonRule(RunState& state, const CategoryRecord& record) {
    if (state.ValueNo == 0) {
        state.ValueNo = 3;
    }
    if (state.CategoryNo != kSignedColonCategory) {
        state.Token = ValueCode(record, state.ValueNo);
        state.Token.Append(Mark(state));
    }
    Append(state, ":", state.Token);
    state.catalogue.SetPending(state.CategoryNo, false);
}

// Entry 3 is the default value.
void ApplyPlainRule(RunState& state, const CategoryRecord& record) {
    if (state.ValueNo == 0) {
        state.ValueNo = 3;
    }
    state.Token = MarkedToken(state, record.Abbrev, ValueCode(record, state.ValueNo));
    state.catalogue.SetPending(state.CategoryNo, false);
    Append(state, " ", state.Token);
}

template <std::size_t N>
bool Contains(const std::array<std::uint8_t, N>& group, int category_no) {
    return std::find(group.begin(), group.end(), category_no) != group.end();
}

}  // namespace

bool IsSignCategory(int category_no) {
    return Contains(SignCategories, category_no);
}

bool IsColonCategory(int category_no) {
    return Contains(ColonCategories, category_no);
}

std::string_view ModifierText(std::string_view mark) {
    for (const ModifierDescription& row : ModifierDescriptions) {
        if (row.mark == mark) {
            return row.text;
        }
    }
    return {};
}

std::string_view ValueCode(const CategoryRecord& record, int n) {
    return n >= 1 && n <= ListedEntryCount(record) ? record.Code(n).View() : std::string_view();
}

// Each rule sees what the earlier ones left; every asked category's flag is
// cleared by exactly one of them (45 by the colon rule, 39 by the
// multi-value rule, so that the plain rule passes both).
void ComposeToken(RunState& state) {
    const CategoryRecord& record = state.catalogue[state.CategoryNo];
    if (state.StepNo == MultiValueStep) {
        ApplyMultiValueRule(state, record);
    }
    ReadAnswer(state);
    if (IsSignCategory(state.CategoryNo)) {
        ApplySignRule(state, record);
    }
    if (IsColonCategory(state.CategoryNo)) {
        ApplyColonRule(state, record);
    }
    if (state.catalogue.Pending(state.CategoryNo)) {
        ApplyPlainRule(state, record);
    }
}
