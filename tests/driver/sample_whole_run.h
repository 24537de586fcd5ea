#pragma once
// A whole run of the program on the scripted device over the sample
// catalogue, answered with a fixed set of ticks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "driver/startup.h"
#include "support/interview_harness.h"
#include "support/run_until_end.h"

namespace sample_run {

using harness::ListAnswer;

// The sample catalogue as the program loads it, to know its lists' counts.
inline Catalogue SampleCatalogue() {
    RecordFile file(kRecordSize);
    EXPECT_EQ(file.Open(PUNDARVELL_SAMPLE_DAT), 0);
    Catalogue catalogue;
    LoadCatalogue(file, catalogue);
    return catalogue;
}

inline harness::Slots LoadedSlots(const Catalogue& catalogue) {
    harness::Slots slots;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (catalogue.Pending(slot)) {
            slots[slot] = catalogue[slot];
        }
    }
    return slots;
}

// The number of value lines a record shows.
inline int ShownCount(const CategoryRecord& record) {
    int shown = 0;
    for (int i = 1; i <= ListedEntryCount(record); ++i) {
        shown += IsHiddenCode(record.Code(i)) ? 0 : 1;
    }
    return shown;
}

// A few professions, values and modifiers ticked, sex y; every other list
// is answered with Enter alone.
inline harness::Answers SampleAnswers(const Catalogue& catalogue) {
    harness::Answers answers;
    answers.professions = {1, 5, 22};
    answers.sex = "y";
    const auto count = [&](int category) { return ShownCount(catalogue[category]); };
    answers.lists = {
        {1, ListAnswer(count(1), {2}, 2)},   {40, ListAnswer(count(40), {1})},
        {41, ListAnswer(count(41), {4}, 5)}, {38, ListAnswer(3, {1}, 5)},
        {39, ListAnswer(6, {1, 3, 6})},      {45, ListAnswer(3, {3})},
        {48, ListAnswer(count(48), {1}, 7)}, {37, ListAnswer(3, {}, 5)},
    };
    return answers;
}

// The program's start: the name, the pause after the greeting.
inline KeyScript StartKeys() {
    return KeyScript().Type("Вася").Enter().Enter();
}

struct WholeRun {
    int exit_code = -1;
    bool wanted_more_keys = false;
    std::size_t keys_left = 0;
    std::string file;
    TextScreen screen;
};

// The sample's bytes, for a run over a changed copy.
inline std::string SampleBytes() {
    std::ifstream in(PUNDARVELL_SAMPLE_DAT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run over the sample, or over the catalogue bytes given.
inline WholeRun RunSample(const KeyScript& keys, const std::string& catalogue = SampleBytes()) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    ScriptedDevice device(keys);
    Console console(device);
    WholeRun run;
    const RunOutcome outcome = RunUntilEnd(console, {"-s", "-h"});
    run.exit_code = outcome.exit_code;
    run.wanted_more_keys = outcome.wanted_more_keys;
    run.keys_left = device.KeysLeft();
    run.file = dir.ReadFile("geek.res");
    run.screen = console.Screen();
    return run;
}

inline KeyScript SampleKeys(const harness::Answers& answers) {
    const Catalogue catalogue = SampleCatalogue();
    return KeyScript(StartKeys()).Then(harness::InterviewKeys(LoadedSlots(catalogue), answers));
}

}  // namespace sample_run
