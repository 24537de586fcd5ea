#pragma once
// The program's own view of a run: the same key script run in-process on
// the scripted device, with the options and the catalogue the real binary
// gets, so that a test can hold the terminal against it.

#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/local_date.h"
#include "console/scripted_device.h"
#include "console/text_screen.h"

struct OwnRun {
    int exit_code = -1;  // -1 while the program still wants keys
    TextScreen screen;   // the last screen it showed
    int bells = 0;       // tones and written BELs, each one BEL at a terminal
    std::string result;  // geek.res as the run left it; empty when there is none
};

// Runs the program in a fresh folder holding `catalogue` as geek_in.dat (no
// such file when empty), dated `today`, until it ends or wants more keys.
OwnRun RunOwn(const std::optional<std::string>& catalogue, const KeyScript& keys,
              const std::vector<std::string>& words = {"-s", "-h"}, Date today = {});

// The words as one line for the shell that starts the real binary.
std::string CommandLineOf(const std::vector<std::string>& words);

// The bytes of the sample catalogue.
std::string SampleCatalogue();
