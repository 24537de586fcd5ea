#pragma once
// One shot's whole run of the program on the scripted device, in a scratch
// folder holding a copy of the catalogue: the screen its picture shows.

#include <filesystem>
#include <stdexcept>

#include "console/text_screen.h"
#include "tools/screenshot/shot_script.h"

struct ShotFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws ShotFailed when the run ends before the shot's keys are used up,
// or when the catalogue cannot be copied.
TextScreen ShootScreen(const Shot& shot, const std::filesystem::path& catalogue);
