/*
 * Runs the program in-process on a scripted device, inside a temporary folder, and collects what
 * it left into an OwnRun. The folder lives only as long as the call, so the result file is read
 * before returning.
 */
#include "support/own_run.h"

#include <filesystem>
#include <fstream>

#include "console/command_line.h"
#include "console/console.h"
#include "driver/startup.h"
#include "support/run_until_end.h"
#include "support/temp_dir.h"

OwnRun RunOwn(const std::optional<std::string>& catalogue, const KeyScript& keys,
              const std::vector<std::string>& words, Date today) {
    TempDir dir;
    if (catalogue) {
        dir.WriteFile("geek_in.dat", *catalogue);
    }
    ScriptedDevice device(keys, today);
    Console console(device);
    OwnRun run;
    run.exit_code = RunUntilEnd(console, words).exit_code;
    run.screen = device.LastShown();
    // Each tone counts as one bell, whatever its pitch or length: two BELs and three tones give 5.
    run.bells = device.Bells() + static_cast<int>(device.Tones().size());
    run.result = dir.ReadFile("geek.res");
    return run;
}

std::string SampleCatalogue() {
    std::ifstream in(PUNDARVELL_SAMPLE_DAT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CommandLineOf(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}
