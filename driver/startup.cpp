#include "driver/startup.h"

#include <cstdio>
#include <memory>
#include <new>

#include "console/colours.h"
#include "console/cp866.h"
#include "console/dos_errors.h"
#include "console/endings.h"
#include "driver/interview.h"
#include "driver/result_file.h"
#include "ui/screen.h"
#include "ui/title_screen.h"

namespace {

constexpr std::string_view kCatalogueName = "geek_in.dat";
constexpr std::string_view kDefaultResultName = "geek.res";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Too many open files (ulimit -n) is neither a missing catalogue nor a
// result file that cannot be created: it ends the run as DOS tells it,
// runtime error 4, at the open that met it.
void FailIfOutOfHandles(int error, std::string_view operation, std::string_view name) {
    if (error == dos_error::kTooManyOpenFiles) {
        throw RuntimeFault{error, std::string(operation) + " " + std::string(name)};
    }
}

// The names are compared first, as the refusal of the catalogue's own name
// comes before the catalogue is looked for. What decides is the files the
// two opens reached: a name can reach the catalogue only through its open
// descriptor (/dev/fd/N, /proc/self/fd/N), so the result file is emptied
// only once it is known to be another file.
void OpenFiles(RunState& state) {
    if (state.ResultName == kCatalogueName || SameFile(state.ResultName, kCatalogueName)) {
        FailStart(state, FailKind::kResultIsCatalogue);
    }
    state.CodeLine.Clear();
    if (const int error = state.catalogue_file.Open(kCatalogueName); error != 0) {
        FailIfOutOfHandles(error, "Reset", kCatalogueName);
        FailStart(state, FailKind::kNoCatalogue);
    }
    if (state.ResultNameLost) {
        FailStart(state, FailKind::kResultNotCreated);
    }
    if (const int error = state.result_file.OpenWrite(state.ResultName); error != 0) {
        FailIfOutOfHandles(error, "Rewrite", state.ResultName.Str());
        FailStart(state, FailKind::kResultNotCreated);
    }
    if (state.result_file.IsFileOf(state.catalogue_file)) {
        FailStart(state, FailKind::kResultIsCatalogue);
    }
    if (state.result_file.Empty() != 0) {
        FailStart(state, FailKind::kResultNotCreated);
    }
}

void AskName(RunState& state) {
    Console& console = state.console;
    console.SetForeground(colour::kCyan);
    console.Write("  Пpедставьтесь, пожалуйста: "_cp866);
    console.SetForeground(colour::kLightGreen);
    const DosString<255> typed = console.ReadLine();
    state.Answer = typed;
    console.WriteLine();
    state.UserName = "Инкогнито"_cp866;
    if (!typed.Empty()) {
        state.UserName = typed;
        state.Answer = "Пpиятно познакомиться, "_cp866;
        state.Answer.Append(typed);
        state.Answer.Append("!!!.. ");
        TypeOut(console, state.Answer, 17);
    }
    console.MoveCursor(1, 18);
    WaitEnter(console);
}

// A runtime error's report stands on a line of its own, also where the
// failure came in the middle of one (a code row being shown).
void WriteReport(Console& console, const RuntimeFault& fault) {
    if (console.CursorColumn() != 1) {
        console.WriteLine();
    }
    console.WriteLine(RuntimeErrorReport(fault));
}

// Called while an ending is being handled: how the run ended, after
// writing on the screen what must survive. Anything that is no ending goes
// on up.
RunEnd EndOfRun(Console& console) {
    try {
        throw;
    } catch (const StartRefused& refused) {
        return RunEnd{.exit_code = refused.exit_code, .warning = refused.kind};
    } catch (const ProgramEnd& end) {
        return RunEnd{.exit_code = end.exit_code};
    } catch (const RuntimeFault& fault) {
        WriteReport(console, fault);
        return RunEnd{.exit_code = fault.error_number, .runtime_error = true};
    } catch (const std::bad_alloc&) {
        WriteReport(console, RuntimeFault{kHeapOverflow, kHeapPlace});
        return RunEnd{.exit_code = kHeapOverflow, .runtime_error = true};
    } catch (const BreakRequested&) {
        console.WriteLine("^C");
        return RunEnd{.exit_code = 255};
    } catch (const TerminatedBySignal& signal) {
        return RunEnd{.exit_code = 128 + signal.signal_number};
    }
}

}  // namespace

void ReadOptions(const CommandLine& command_line, RunState& state) {
    state.ShowSplash = true;
    state.ShowIntro = true;
    state.ResultName.Clear();
    state.ResultNameLost = false;
    for (int i = 1; i <= command_line.WordCount(); ++i) {
        const std::string word = command_line.Word(i);
        if (Contains(word, "-s") || Contains(word, "-S")) {
            state.ShowSplash = false;
        }
        if (Contains(word, "-h") || Contains(word, "-H")) {
            state.ShowIntro = false;
        }
        if (Contains(word, "-f") || Contains(word, "-F")) {
            state.ResultName = word.size() > 2 ? std::string_view(word).substr(2) : "";
            // Only the characters that make the name count: a lost one in
            // front of it, or past the 70 kept, changes no file's name.
            state.ResultNameLost =
                command_line.WordLostCharacters(i, 3, 2 + state.ResultName.Length());
        }
    }
    if (state.ResultName.Empty()) {
        state.ResultName = kDefaultResultName;
    }
}

void FailStart(RunState& state, FailKind kind) {
    Console& console = state.console;
    console.ResetScreen();
    console.SetForeground(colour::kLightGrey);
    switch (kind) {
        case FailKind::kNoCatalogue:
            console.WriteLine(
                "Внимание!.. Файл 'geek_in.dat' не существует или не найден!.."_cp866);
            console.WriteLine("Без него выполнение пpогpаммы не возможно!.."_cp866);
            console.WriteLine(
                "Этот файл должен лежать в каталоге с запускаемой пpогpаммой!.."_cp866);
            break;
        case FailKind::kResultNotCreated:
            console.Write("Внимание!.. Файл '"_cp866);
            console.Write(state.ResultName);
            console.WriteLine("' не может быть создан!.."_cp866);
            break;
        case FailKind::kResultIsCatalogue:
            console.WriteLine(
                "Внимание!.. Вы пытаетесь записать код в pабочий файл 'geek_in.dat'.."_cp866);
            console.WriteLine("Так нельзя!.. :) Укажите дpугой файл для кода!.. "_cp866);
    }
    throw StartRefused{{0}, kind};
}

void RunProgram(const CommandLine& command_line, RunState& state) {
    ReadOptions(command_line, state);
    OpenFiles(state);
    state.LineNo = 1;
    LoadCatalogue(state.catalogue_file, state.catalogue);

    Console& console = state.console;
    console.ResetScreen();
    if (state.ShowSplash) {
        Splash(console);
    }
    console.SetWindow(10, 2, 70, 23);
    if (state.ShowIntro) {
        Intro(console);
    }
    AskName(state);
    StatusBar(console, state.UserName);

    WriteHeader(state);
    RunInterview(state);
    FinishRun(state);
}

std::string RuntimeErrorReport(const RuntimeFault& fault) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", fault.error_number);
    return "Runtime error " + std::string(number) + " at " + fault.place + ".";
}

RunEnd RunToEnd(const CommandLine& command_line, Console& console) {
    // Memory held back for the ending of a run that ran out of it: the
    // report and the last screen need a little.
    constexpr std::size_t kEndingReserve = 64 * 1024;
    std::unique_ptr<char[]> reserve(new (std::nothrow) char[kEndingReserve]);
    RunEnd end;
    try {
        RunState state(console);
        RunProgram(command_line, state);
    } catch (...) {
        reserve.reset();
        end = EndOfRun(console);
    }
    // The last screen is shown whatever happens meanwhile. An ending met by
    // this show itself (a signal that came just now, the terminal gone)
    // decides the exit code instead; a device throws no ending after its
    // first, so the show that follows completes.
    try {
        console.Show();
    } catch (...) {
        end = EndOfRun(console);
        console.Show();
    }
    return end;
}

int RunToExitCode(const CommandLine& command_line, Console& console) {
    return RunToEnd(command_line, console).exit_code;
}
