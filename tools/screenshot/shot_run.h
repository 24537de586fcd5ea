#pragma once
// One shot's whole run of the program on the scripted device, in a scratch
// folder holding a copy of the catalogue: the screen its picture shows.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/device.h"
#include "console/text_screen.h"
#include "tools/screenshot/shot_script.h"

struct ShotFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The date the pictures show, so that they do not change from day to day.
inline constexpr Date kShotDate{1999, 12, 9};

// What a shot's run leaves: its screen, the exit code if the run ended with
// its last key, and the result file "geek.res" if the run wrote one.
struct ShotOutcome {
    TextScreen screen;
    std::optional<int> exit_code;
    std::optional<std::string> result_file;
};

// Both throw ShotFailed when the run ends before the shot's keys are used up,
// or when the catalogue cannot be copied.
ShotOutcome ShootRun(const Shot& shot, const std::filesystem::path& catalogue);
TextScreen ShootScreen(const Shot& shot, const std::filesystem::path& catalogue);
