// In-process timings: a whole run of the interview on the scripted device,
// TextScreen writes, and one render of a fully changed screen by the delta
// writer. A whole run needs a catalogue in the current folder, so the
// benchmark works in a fresh temporary folder of its own.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/colours.h"
#include "console/command_line.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/scripted_device.h"
#include "console/text_screen.h"
#include "driver/catalogue.h"
#include "driver/code_reading.h"
#include "driver/interview.h"
#include "driver/startup.h"
#include "driver/token_rules.h"
#include "vt/screen_writer.h"

namespace {

// Slots 1 to 71 filled: every category the interview asks and the 22
// professions, each with six values and its list closed by ";".
constexpr int kFilledSlots = LastProfession;

CategoryRecord BenchRecord(int slot) {
    static constexpr std::array<std::string_view, kEntryCount> codes = {"+++", "++",  "+", "-",
                                                                        "--",  "---", ";"};
    CategoryRecord record;
    record.Abbrev.Assign(std::string{static_cast<char>('A' + slot % 26), 'x'});
    record.Title.Assign(
        cp866::FromUtf8("Категория номер " + std::to_string(slot) + ": как вы к этому относитесь"));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        record.ValueCodes[i].Assign(codes[i]);
        record.ValueTexts[i].Assign(cp866::FromUtf8("Значение " + std::to_string(i + 1) +
                                                    ", описанное одной строкой средней длины"));
    }
    return record;
}

void WriteCatalogue(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary);
    for (int slot = 1; slot <= kFilledSlots; ++slot) {
        file << EncodeRecord(BenchRecord(slot));
    }
}

// The keys of a whole run with -s -h: the name, the pause after the
// greeting, one profession, the age, an answer to every step (the sex and
// the years typed, every list confirmed untouched) and the final pause.
KeyScript WholeRunKeys() {
    KeyScript keys;
    keys.Type("Владимир").Enter().Enter();
    keys.Down(2).Space().Enter();
    keys.Type("30").Enter();
    std::array<bool, kSlotCount + 1> asked{};
    for (const int category : InterviewOrder) {
        if (category == SexCategory) {
            keys.Type("x").Enter();
        }
        if (category == YearsCategory) {
            keys.Type("5").Enter();
            asked[YearsCategory] = true;
        }
        if (category != 0 && !asked[static_cast<std::size_t>(category)]) {
            keys.Enter();
            asked[static_cast<std::size_t>(category)] = true;
        }
    }
    return keys.Enter();
}

// A fresh folder holding the catalogue, current while the benchmark runs.
class CatalogueFolder {
public:
    CatalogueFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pundarvell-bench-XXXXXX");
        folder_ = ::mkdtemp(pattern.data());
        WriteCatalogue(folder_ / "geek_in.dat");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;
    ~CatalogueFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

void BM_ScriptedWholeRun(benchmark::State& state) {
    const CatalogueFolder folder;
    const KeyScript keys = WholeRunKeys();
    const CommandLine options(std::vector<std::string>{"-s", "-h"});
    for (auto _ : state) {
        ScriptedDevice device(keys);
        Console console(device);
        int exit_code = -1;
        try {
            exit_code = RunToExitCode(options, console);
        } catch (const ScriptExhausted& exhausted) {
            state.SkipWithError(exhausted.what());
            break;
        }
        if (exit_code != 0 || device.KeysLeft() != 0) {
            state.SkipWithError("the run did not end as the script expects");
            break;
        }
        state.counters["shows"] = static_cast<double>(device.ShowCount());
    }
}
BENCHMARK(BM_ScriptedWholeRun)->Unit(benchmark::kMillisecond);

// One 80-character line and CR LF into a 24-row window: once the window is
// full every line scrolls it.
void BM_TextScreenWrite(benchmark::State& state) {
    TextScreen screen;
    screen.SetWindow(1, 1, 80, 24);
    screen.SetForeground(colour::kLightCyan);
    const std::string half = cp866::FromUtf8("Строка экрана, в которой сорок символов.");
    const std::string line = half + half + "\r\n";
    for (auto _ : state) {
        screen.Write(line);
        benchmark::DoNotOptimize(screen);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_TextScreenWrite);

// Every cell but the last written (the last would scroll the screen).
TextScreen FilledScreen(std::string_view utf8_character, int foreground, int background) {
    TextScreen screen;
    screen.SetForeground(foreground);
    screen.SetBackground(background);
    std::string cells;
    for (int i = 0; i < TextScreen::kColumns * TextScreen::kRows - 1; ++i) {
        cells += cp866::FromUtf8(utf8_character);
    }
    screen.Write(cells);
    return screen;
}

// Two screens that differ in every cell, shown in turn.
void BM_RenderFullyChangedScreen(benchmark::State& state) {
    const std::array<TextScreen, 2> screens = {FilledScreen("Ж", colour::kCyan, colour::kBlack),
                                               FilledScreen("ы", colour::kYellow, colour::kBlue)};
    ScreenWriter writer(Utf8Glyphs(), TerminalCapabilities{});
    writer.Render(screens[1]);
    std::size_t next = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string sent = writer.Render(screens[next]);
        bytes += sent.size();
        next ^= 1;
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderFullyChangedScreen);

// A code from elsewhere as mail has it, 36 tokens of every shape, repeated:
// the reader's time per token, and for a whole megabyte pasted at once.
std::string PastedCode(std::size_t bytes) {
    const std::string code =
        "GCS$/E d- s+:+ a33 C++$ UL++>+++ P+ L++ E--- W+ N o? K- w-- O- M- V? PS+ PE Y+ "
        "PGP++ t+ 5 X R tv- b+++ DI++ D+ G e++ h r++ y+(*) !tv s:++>:\n";
    std::string text = "-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12\n";
    while (text.size() + code.size() <= bytes) {
        text += "> " + code;
    }
    return text + "------END GEEK CODE BLOCK------\n";
}

void BM_ReadCode(benchmark::State& state) {
    const std::string text = PastedCode(static_cast<std::size_t>(state.range(0)));
    const Catalogue catalogue;
    std::size_t tokens = 0;
    for (auto _ : state) {
        const CodeReading reading = ReadCode(catalogue, text);
        tokens = reading.tokens.size();
        benchmark::DoNotOptimize(reading);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_ReadCode)->Arg(4400)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
