#include "driver/result_file.h"

#include <algorithm>
#include <string>

#include "console/colours.h"
#include "console/cp866.h"
#include "console/numbers.h"
#include "ui/screen.h"

namespace {

constexpr int kCodeRows = 5;  // code rows 1 to 5 are screen rows 19 to 23
constexpr std::size_t kShownLength = 70;
constexpr int kFirstCodeLineOfFile = 4;

bool DefersFinishing(int category_no) {
    return category_no >= 40 && category_no <= 45;
}

// The screen shows at most the first 70 characters of a code line, so that
// no line wraps onto the row below it, or past row 25.
std::string_view Shown(std::string_view line) {
    return line.substr(0, kShownLength);
}

// The code row of the line being assembled: LineNo while it is 1 to 6, and
// 6 from then on, when the finished lines scroll instead (FinishLine). Row 6
// is the key-help row, which every step's StatusBar draws anew before the
// line is shown there again; row 7 would be the status strip.
int AssemblyRow(const RunState& state) {
    return std::min<int>(state.LineNo, kCodeRows + 1);
}

// Shows the last five finished lines on code rows 1 to 5, each padded to
// the full shown width so that a shorter line covers a longer one.
void ShowFinishedLines(RunState& state) {
    for (int row = 1; row <= kCodeRows; ++row) {
        std::string text(state.CodeLines[static_cast<std::size_t>(row - 1)].View());
        text.resize(kShownLength, ' ');
        ShowCode(state.console, text, row);
    }
}

// "GC:" and the whole of CodeLine, however long.
void WriteCodeLine(RunState& state) {
    state.result_file.WriteLine("GC:" + state.CodeLine.Str());
}

// CodeLines keeps the last five finished lines: lines 1 to 5 go to their own
// slot and row; a sixth or later line scrolls the table and the five code
// rows up by one. The file gets every line whole, from CodeLine.
void FinishLine(RunState& state) {
    const DosString<70> finished(Shown(state.CodeLine));
    if (state.LineNo <= kCodeRows) {
        state.CodeLines[static_cast<std::size_t>(state.LineNo - 1)] = finished;
        ShowCode(state.console, finished, state.LineNo);
    } else {
        std::rotate(state.CodeLines.begin(), state.CodeLines.begin() + 1, state.CodeLines.end());
        state.CodeLines.back() = finished;
        ShowFinishedLines(state);
    }
    ++state.LineNo;
    WriteCodeLine(state);
    state.CodeLine.Clear();
}

std::string DateText(const Date& date) {
    return ToText(date.day) + "-" + ToText(date.month) + "-" + ToText(date.year);
}

// The file read back stays open, with its read lock, until the run ends:
// another run started meanwhile in the same folder is refused rather than
// emptying the code on show.
void ShowResultFile(RunState& state) {
    Console& console = state.console;
    console.SetForeground(colour::kLightMagenta);
    state.result_file.OpenRead(state.ResultName);
    for (int line_no = 1; !state.result_file.AtEnd(); ++line_no) {
        state.Answer = std::string_view(state.result_file.ReadLine());
        if (line_no == kFirstCodeLineOfFile) {
            console.SetForeground(colour::kCyan);
        }
        console.WriteLine(state.Answer);
    }
}

}  // namespace

void WriteHeader(RunState& state) {
    const Date today = state.console.Today();
    state.result_file.WriteLine("                     Pundarvell Encoder ");
    state.result_file.WriteLine(std::string("                     Создано: "_cp866) +
                                DateText(today));
    state.result_file.WriteLine(std::string("                  Автоp кода: "_cp866) +
                                state.UserName.Str());
}

void BeginStep(RunState& state) {
    StatusBar(state.console, state.UserName);
    if (state.CodeLine.Length() > kWrapLength && !DefersFinishing(state.CategoryNo)) {
        FinishLine(state);
    }
    ShowCode(state.console, Shown(state.CodeLine), AssemblyRow(state));
}

void FinishRun(RunState& state) {
    Console& console = state.console;
    WriteCodeLine(state);
    state.result_file.WriteLine(std::string(50, ' ') + std::string(kMakerMark));
    state.catalogue_file.Close();
    console.SetWindow(1, 1, 80, 24);
    console.ClearWindow();
    state.result_file.Close();
    console.SetForeground(colour::kLightGreen);
    console.Write("Код был успешно записан в файл '"_cp866);
    console.Write(state.ResultName);
    console.WriteLine("'..");
    console.WriteLine();
    ShowResultFile(state);
    WaitEnter(console);
    Leave(console, LeaveClear::kKeepScreen);
}
