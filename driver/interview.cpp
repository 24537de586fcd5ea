#include "driver/interview.h"

#include <optional>

#include "console/colours.h"
#include "console/cp866.h"
#include "console/numbers.h"
#include "driver/result_file.h"
#include "driver/token_rules.h"
#include "ui/choice_list.h"
#include "ui/screen.h"
#include "ui/typed_answers.h"

namespace {

constexpr std::uint8_t kProfessionListCount = 14;  // 14 + 8 = 22 lines, one per profession
constexpr int kModifierCount = 7;

// Title " (" Abbrev ")": the question's top line.
DosString<255> TopLine(const CategoryRecord& record) {
    DosString<255> line(record.Title);
    line.Append(" (");
    line.Append(record.Abbrev);
    line.Append(")");
    return line;
}

void ClearTopLine(Console& console) {
    console.SetWindow(1, 1, 79, 1);
    console.ClearWindow();
}

// Appends the prefix and the typed number; the age and the years.
void AppendTypedNumber(RunState& state, std::string_view prefix, TypedKind kind) {
    state.CodeLine.Append(prefix);
    state.CodeLine.Append(ToText(AskTyped(state.console, kind)));
    state.console.SetForeground(colour::kCyan);
}

// The number of value lines the choice list is called with whatever the
// record lists: three for categories 36 and 38, six at the multi-value step.
std::optional<int> FixedValueLines(const RunState& state) {
    if (state.CategoryNo == 36 || state.CategoryNo == 38) {
        return 3;
    }
    if (state.StepNo == MultiValueStep) {
        return 6;
    }
    return std::nullopt;
}

// Shows the listed entries that are not hidden and leaves their number in
// ValueCount. Where the choice list's count is fixed, the rows are made to
// match it: entries beyond it are not shown and missing ones are blank rows,
// so that every list line stands beside its own text.
void ShowValues(RunState& state, const CategoryRecord& record) {
    Console& console = state.console;
    const std::optional<int> fixed = FixedValueLines(state);
    int shown = 0;
    for (int i = 1; i <= ListedEntryCount(record); ++i) {
        if (IsHiddenCode(record.Code(i))) {
            continue;
        }
        if (fixed && shown == *fixed) {
            break;
        }
        ShowOption(console, record.Text(i), record.Code(i));
        ++shown;
    }
    for (; fixed && shown < *fixed; ++shown) {
        console.WriteLine();
    }
    state.ValueCount = static_cast<std::int16_t>(shown);
}

void ShowModifierLegend(Console& console) {
    console.SetForeground(colour::kLightBlue);
    console.WriteLine("  Дополнительные значения.."_cp866);
    for (int n = 1; n <= kModifierCount; ++n) {
        console.SetForeground(colour::kBlue);
        console.Write("- ");
        console.WriteLine(ModifierText(ModifierMarks[static_cast<std::size_t>(n - 1)]));
    }
}

// The top line, then the values from row 2 and the modifier legend below
// them, on the rows the choice list's lines meet.
void ShowQuestion(RunState& state) {
    Console& console = state.console;
    ClearTopLine(console);
    console.SetForeground(colour::kLightCyan);
    if (state.CategoryNo == SexCategory) {
        console.Write(state.Token);
        state.CategoryNo = static_cast<std::uint8_t>(SexCategory - 1 + state.SexNo);
    } else {
        console.Write(TopLine(state.catalogue[state.CategoryNo]));
    }
    // The rows the last list used (its ValueCount still), plus one.
    console.SetWindow(1, 2, 79, state.ValueCount + 10);
    console.ClearWindow();
    console.SetForeground(colour::kCyan);
    console.SetWindow(3, 2, 79, 23);
    ShowValues(state, state.catalogue[state.CategoryNo]);
    ShowModifierLegend(console);
}

// ValueCount equals the fixed count where there is one (ShowValues).
void AskCategory(RunState& state) {
    ShowQuestion(state);
    const std::uint8_t limit = state.StepNo == MultiValueStep ? 6 : 1;
    state.Answer = ChoiceList(state.console, static_cast<std::uint8_t>(state.ValueCount), limit,
                              ListMode::kCategory);
    ComposeToken(state);
}

void AskSex(RunState& state) {
    Console& console = state.console;
    ClearTopLine(console);
    state.SexNo = static_cast<std::uint8_t>(AskTyped(console, TypedKind::kSex));
    ClearTopLine(console);
    console.SetForeground(colour::kLightCyan);
    state.Token = TopLine(state.catalogue[SexCategory - 1 + state.SexNo]);
}

void RunStep(RunState& state, int step_no) {
    state.StepNo = static_cast<std::uint8_t>(step_no);
    BeginStep(state);
    state.Answer.Clear();
    state.CategoryNo = InterviewOrder[static_cast<std::size_t>(step_no - 1)];
    if (state.CategoryNo == SexCategory) {
        AskSex(state);
    }
    if (state.CategoryNo == YearsCategory) {
        AppendTypedNumber(state, " c", TypedKind::kYears);
        state.catalogue.SetPending(YearsCategory, false);
    }
    if (state.catalogue.Pending(state.CategoryNo)) {
        AskCategory(state);
    }
}

// Appends the letters of the professions named in the plain list's answer
// ("n n ... " and a closing blank), joined by "/".
void AppendProfessions(RunState& state) {
    const std::string_view answer = state.Answer;
    std::size_t run_start = 0;
    bool appended = false;
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
        if (answer[i] != ' ') {
            continue;
        }
        if (i > run_start) {
            const int k = ToNumber(answer.substr(run_start, i - run_start)).value;
            state.CodeLine.Append(state.catalogue[FirstProfession - 1 + k].Abbrev);
            state.CodeLine.Append("/");
            appended = true;
        }
        run_start = i + 1;
    }
    if (appended) {
        state.CodeLine.RemoveLast();
    }
}

void AskProfessions(RunState& state) {
    Console& console = state.console;
    console.SetForeground(colour::kLightCyan);
    console.WriteLine("Ваша пpофессия..."_cp866);
    console.SetWindow(3, 2, 79, 24);
    console.SetForeground(colour::kCyan);
    state.CodeLine.Append(" G");
    // Every slot is listed, loaded or not: the flags do not matter here.
    for (int slot = FirstProfession; slot <= LastProfession; ++slot) {
        ShowOption(console, state.catalogue[slot].Title, state.catalogue[slot].Abbrev);
    }
    state.Answer = ChoiceList(console, kProfessionListCount,
                              static_cast<std::uint8_t>(LastProfession - FirstProfession + 1),
                              ListMode::kPlain);
    AppendProfessions(state);
    console.SetWindow(1, 1, 80, 25);
    console.ClearWindow();
    ShowCode(console, state.CodeLine, state.LineNo);
    StatusBar(console, state.UserName);
    AppendTypedNumber(state, " a", TypedKind::kAge);
}

}  // namespace

void RunInterview(RunState& state) {
    AskProfessions(state);
    for (int step_no = 1; step_no <= static_cast<int>(InterviewOrder.size()); ++step_no) {
        RunStep(state, step_no);
    }
}
