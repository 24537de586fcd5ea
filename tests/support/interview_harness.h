#pragma once
// Runs the interview and the end of a run on the scripted device over a
// small fixture catalogue, and builds the key scripts that answer it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/endings.h"
#include "console/scripted_device.h"
#include "driver/interview.h"
#include "driver/result_file.h"
#include "driver/run_state.h"
#include "support/temp_dir.h"
#include "ui/screen.h"

namespace harness {

// A record with the given letters and codes, its list closed by ";". Value
// i is described as "text i"; the title is given as UTF-8.
inline CategoryRecord Record(std::string_view letters, const std::vector<std::string_view>& codes,
                             std::string_view utf8_title = "Title", bool closed = true) {
    CategoryRecord record;
    record.Abbrev.Assign(letters);
    record.Title.Assign(cp866::FromUtf8(utf8_title));
    std::size_t i = 0;
    for (; i < codes.size() && i < record.ValueCodes.size(); ++i) {
        record.ValueCodes[i].Assign(codes[i]);
        record.ValueTexts[i].Assign("text " + std::to_string(i + 1));
    }
    if (closed && i < record.ValueCodes.size()) {
        record.ValueCodes[i].Assign(";");
    }
    return record;
}

using Slots = std::map<int, CategoryRecord>;

// The 22 professions, slots 50 to 71, with the letters Pa to Pv.
inline Slots Professions() {
    Slots slots;
    for (int slot = 50; slot <= 71; ++slot) {
        slots[slot] = Record(std::string{'P', static_cast<char>('a' + slot - 50)}, {});
    }
    return slots;
}

// Ticks the given lines in increasing order, moving Down from line 1 and
// passing over line `skipped` (the header line of a category list; 0 for
// none), then Enter.
inline KeyScript TickLines(const std::vector<int>& lines, int skipped) {
    KeyScript keys;
    int cursor = 1;
    for (const int line : lines) {
        while (cursor < line) {
            keys.Down();
            cursor += cursor + 1 == skipped ? 2 : 1;
        }
        keys.Space();
    }
    return keys.Enter();
}

// A category list of `count` value lines: the values ticked and modifier
// 1 to 7 (0 for none).
inline KeyScript ListAnswer(int count, std::vector<int> values, int modifier = 0) {
    if (modifier != 0) {
        values.push_back(count + 1 + modifier);
    }
    return TickLines(values, count + 1);
}

struct Answers {
    std::vector<int> professions;    // list lines 1 to 22
    std::map<int, KeyScript> lists;  // by category, the variant slot at the sex step; else Enter
    std::string sex = "x";
};

// Keys for the whole interview: the professions, age 30, years 5, the sex,
// and each category list in the order the interview asks them.
inline KeyScript InterviewKeys(const Slots& slots, const Answers& answers) {
    KeyScript keys = TickLines(answers.professions, 0);
    keys.Type("30").Enter();
    std::map<int, bool> pending;
    for (const auto& [slot, record] : slots) {
        pending[slot] = true;
    }
    for (const int category : InterviewOrder) {
        int asked = category;
        if (category == 47) {
            keys.Type(answers.sex).Enter();
            if (answers.sex == "z") {
                keys.Enter();  // the pause after the remark
            }
            asked = 46 + (answers.sex[0] - 'x' + 1);
        }
        if (category == 50) {
            keys.Type("5").Enter();
            pending[50] = false;
        }
        if (pending[category]) {
            const auto list = answers.lists.find(asked);
            keys.Then(list != answers.lists.end() ? list->second : KeyScript().Enter());
            pending[asked] = false;
        }
    }
    return keys;
}

inline std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

// One run from the header on: the state the start-up leaves (files open,
// status line drawn, header written), in a temporary folder.
class InterviewRun {
public:
    explicit InterviewRun(const Slots& slots, const KeyScript& keys = {}, Date today = {},
                          std::string_view utf8_user = "Tester")
        : device_(keys, today), console_(device_), state_(console_) {
        for (const auto& [slot, record] : slots) {
            state_.catalogue.Slot(slot) = record;
            state_.catalogue.SetPending(slot, true);
        }
        dir_.WriteFile("geek_in.dat", "");
        state_.catalogue_file.Open("geek_in.dat");
        state_.ResultName.Assign("geek.res");
        state_.result_file.OpenWrite(state_.ResultName);
        state_.result_file.Empty();
        state_.UserName.Assign(cp866::FromUtf8(utf8_user));
        StatusBar(console_, state_.UserName);
        WriteHeader(state_);
    }

    RunState& State() { return state_; }
    ScriptedDevice& Device() { return device_; }
    const TextScreen& Screen() const { return console_.Screen(); }
    std::string CodeLine() const { return state_.CodeLine.Str(); }
    std::vector<std::string> File() const { return FileLines(dir_.ReadFile("geek.res")); }
    std::string FileBytes() const { return dir_.ReadFile("geek.res"); }

    // The interview; the exit code when it ended the program, else -1.
    int Interview() {
        return Ending([this] { RunInterview(state_); });
    }
    // The end of the run; the exit code.
    int Finish() {
        return Ending([this] { FinishRun(state_); });
    }

private:
    template <typename Run>
    static int Ending(Run run) {
        try {
            run();
        } catch (const ProgramEnd& end) {
            return end.exit_code;
        }
        return -1;
    }

    TempDir dir_;
    ScriptedDevice device_;
    Console console_;
    RunState state_;
};

}  // namespace harness
